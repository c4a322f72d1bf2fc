#include "effects/scenery/vx_viewport.h"

#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"

namespace effects {

namespace {
// Moves a screen element so that its pivot lies on a screen point (pixels
// from the bottom left, as the camera projects them).
void placeAtScreenPoint(engine::RectTransform& rect, glm::vec2 screenPoint) {
    const auto now = rect.screenRect();
    const auto* canvas = rect.getComponentInParent<engine::Canvas>();
    if (!now || !canvas)
        return;
    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    const float pixelsPerUnit = canvas->scaleFactor(screen);
    if (pixelsPerUnit <= 0.0f)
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
