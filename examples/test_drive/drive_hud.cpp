/*
 * Draws a panel with speed, revolutions, gear and key help near the bottom left of the screen.
 * While the component is enabled the overlay holds a callback that reads the car afresh on each
 * call. That callback captures this object, so onDisable has to hand its token back to end the
 * drawing.
 */
#include "drive_hud.h"

#include <cmath>
#include <string>

#include "platform/engine/overlay.h"

namespace test_drive {

namespace {

// currentGear counts from zero, so 0 reads as "1"; reversing is tested first and hides the number.
std::string gearText(const vehicle::VehicleController& car) {
    if (car.reversing())
        return "R";
    return std::to_string(car.currentGear + 1);
}

}  // namespace

void DriveHud::onEnable() {
    overlayToken_ = engine::runtime().subsystem<engine::Overlay>().addSource([this](
                                                                                 engine::Overlay&
                                                                                     overlay,
                                                                                 glm::vec2 screen) {
        if (!car)
            return;
        const glm::vec2 boxMin{24.0f, screen.y - 150.0f};
        const glm::vec2 boxMax{360.0f, screen.y - 24.0f};
        overlay.rect(boxMin, boxMax, glm::vec4(0.05f, 0.07f, 0.1f, 0.75f));
        // The sign is dropped, so a negative speed shows as a positive number.
        const int speed = static_cast<int>(std::lround(std::fabs(car->speed)));
        overlay.text(std::to_string(speed) + " km/h", boxMin + glm::vec2(18.0f, 8.0f),
                     {boxMax.x - 18.0f, boxMin.y + 60.0f}, 44.0f, glm::vec4(1.0f),
                     engine::TextAlign::MiddleLeft, true);
        // Rounded to the nearest ten: 3457 becomes 345.7, then 346, then 3460.
        const int rpm = static_cast<int>(std::lround(car->engineRpm / 10.0f) * 10);
        overlay.text(std::to_string(rpm) + " rpm    gear " + gearText(*car),
                     {boxMin.x + 18.0f, boxMin.y + 64.0f}, {boxMax.x - 18.0f, boxMax.y - 30.0f},
                     24.0f, glm::vec4(0.85f, 0.9f, 1.0f, 1.0f), engine::TextAlign::MiddleLeft);
        overlay.text(
            "arrows/WASD drive  space handbrake  shift boost  L lights  K flash  H horn  C camera",
            {boxMin.x + 18.0f, boxMax.y - 28.0f}, {screen.x - 24.0f, boxMax.y - 4.0f}, 15.0f,
            glm::vec4(0.7f, 0.75f, 0.8f, 1.0f), engine::TextAlign::MiddleLeft);
    });
}

void DriveHud::onDisable() {
    // Looked up with a null test, so with no overlay found there is nothing to remove.
    if (auto* overlay = engine::runtime().findSubsystem<engine::Overlay>())
        overlay->removeSource(overlayToken_);
}

}  // namespace test_drive
