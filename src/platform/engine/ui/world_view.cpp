/*
 * Projects world points into a scoped camera's own image or, without a scope, onto the main
 * camera's screen. Each scope replaces one shared view and restores the previous one when
 * destroyed, so nested scopes must end in reverse order.
 */
#include "platform/engine/ui/world_view.h"

#include "platform/engine/render/camera.h"

namespace engine {
namespace {

// Main thread only, like all UI.
std::optional<WorldView>& scoped() {
    static std::optional<WorldView> view;
    return view;
}

}  // namespace

Vec3 WorldView::project(const Vec3& world, glm::vec2 screenPixels) const {
    if (imagePixels) {
        const Vec3 v = camera->worldToViewportPoint(world);
        // Viewport y runs upwards, so it is flipped: 0.25 in an image 800 high gives 600.
        return {v.x * imagePixels->x, imagePixels->y * (1.0f - v.y), v.z};
    }
    const Vec3 s = camera->worldToScreenPoint(world);
    return {s.x, screenPixels.y - s.y, s.z};
}

WorldView currentWorldView() {
    if (scoped())
        return *scoped();
    return WorldView{Camera::main(), std::nullopt};
}

WorldViewScope::WorldViewScope(const Camera& camera, glm::vec2 imagePixels) : outer_(scoped()) {
    scoped() = WorldView{&camera, imagePixels};
}

WorldViewScope::~WorldViewScope() {
    scoped() = outer_;
}

}  // namespace engine
