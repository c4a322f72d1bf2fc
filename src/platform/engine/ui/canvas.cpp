/*
 * Works out a canvas's scale, tells root canvases from nested ones, and keeps the canvas
 * registered with the UI system while it is enabled.
 */
#include "platform/engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

float Canvas::scaleFactor(glm::vec2 screen) const {
    if (!scaleWithScreenSize)
        return constantScale > 0.0f ? constantScale : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    // Mixing logarithms blends the ratios geometrically: double width and half height give 1 and
    // -1, so a match of 0.5 yields scale 1.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

// A disabled or inactive canvas above does not count.
bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = sceneObject().parent(); o; o = o->parent()) {
        if (const Canvas* c = o->getComponent<Canvas>(); c && c->isActiveAndEnabled())
            return false;
    }
    return true;
}

void Canvas::onEnable() {
    ui().addCanvas(*this);
}

void Canvas::onDisable() {
    // Looks the system up without assuming it exists; if there is none, there is no list to leave.
    if (auto* system = Engine::current().findSubsystem<UiSystem>())
        system->removeCanvas(*this);
}

}  // namespace engine
