/*
 * Merges the world bounds of an object's mesh renderers and returns the middle of the result.
 */
#include "effects/scenery/vx_get_bounds.h"

#include <optional>

#include "platform/engine/render.h"

namespace effects {

engine::Vec3 VX_GetBounds::GetBoundsCenter(const engine::Transform& obj) {
    // Stays empty until the first renderer, so the origin is not drawn into the box.
    std::optional<engine::Bounds> box;
    for (const engine::MeshRenderer* renderer :
         obj.sceneObject().getComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Bounds bounds = renderer->worldBounds();
        if (box)
            box->encapsulate(bounds);
        else
            box = bounds;
    }
    return box ? box->center : engine::Vec3(0.0f);
}

}  // namespace effects
