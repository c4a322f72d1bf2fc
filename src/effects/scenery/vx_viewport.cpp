#include "effects/scenery/vx_viewport.h"

#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"

namespace effects {

namespace {

// The canvas that lays the element out: the outermost enabled one above it
// (a nested canvas is placed by its root's scaling).
const engine::Canvas* rootCanvasOf(const engine::RectTransform& rect) {
    const engine::Canvas* root = nullptr;
    for (const engine::SceneObject* o = &rect.sceneObject(); o; o = o->parent()) {
        if (const auto* canvas = o->getComponent<engine::Canvas>(); canvas && canvas->enabled())
            root = canvas;
    }
    return root;
}

// Moves a screen element so that its pivot lies on a screen point (pixels
// from the bottom left, as the camera projects them).
void placeAtScreenPoint(engine::RectTransform& rect, glm::vec2 screenPoint) {
    const auto now = rect.screenRect();
    const engine::Canvas* canvas = rootCanvasOf(rect);
    if (!now || !canvas)
        return;
    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    // Screen pixels per unit of the anchored position: the canvas's scaling
    // and that of every object between the canvas and the element.
    glm::vec2 pixelsPerUnit(canvas->scaleFactor(screen));
    for (const engine::SceneObject* o = rect.sceneObject().parent();
         o && o != &canvas->sceneObject(); o = o->parent()) {
        pixelsPerUnit *= glm::vec2(o->transform().localScale());
    }
    if (pixelsPerUnit.x <= 0.0f || pixelsPerUnit.y <= 0.0f)
        return;
    // screenRect() has its origin at the top left with y down.
    const glm::vec2 pivotNow(now->min.x + now->size().x * rect.pivot.x,
                             now->max.y - now->size().y * rect.pivot.y);
    const glm::vec2 wanted(screenPoint.x, screen.y - screenPoint.y);
    const glm::vec2 shift = wanted - pivotNow;
    rect.anchoredPosition += glm::vec2(shift.x, -shift.y) / pixelsPerUnit;
}

}  // namespace

void VX_Viewport::lateUpdate() {
    if (!target_) {
        // The target needs a frame: the car may spawn after this element.
        if (auto* car = engine::runtime().findObjectOfType<vehicle::VehicleController>()) {
            target_ = &car->transform();
        }
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    auto* rect = getComponent<engine::RectTransform>();
    if (!camera || !rect)
        return;
    const engine::Vec3 beside =
        target_->position() + engine::Vec3(leftSide ? -1.0f : 1.0f, 0.0f, 0.0f);
    const engine::Vec3 screen = camera->worldToScreenPoint(beside);
    placeAtScreenPoint(*rect, {screen.x, screen.y});
}

}  // namespace effects
