/*
 * Sums pointer movement around the widget's middle into a wheel angle: a press records the grab
 * angle, each drag adds the change since the last event, and update() springs the wheel back once
 * it is no longer pressed. Summing changes lets the wheel turn beyond half a turn.
 */
#include "platform/vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/engine/engine.h"

namespace vehicle {

namespace {

// Screen pixels have y pointing down, so this angle grows clockwise.
float pointerAngle(const engine::PointerEvent& event, const engine::UiRect& rect) {
    const glm::vec2 offset = event.position - rect.centre();
    return glm::degrees(std::atan2(offset.y, offset.x));
}

float wrapTo180(float degrees) {
    // Takes the short way over the seam: from 179 to -179 the difference is -358, which wraps to
    // 2.
    float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    return wrapped - 180.0f;
}

}  // namespace

void OnScreenSteeringWheel::onPointerDown(const engine::PointerEvent& event,
                                          const engine::UiRect& rect) {
    grabAngle_ = pointerAngle(event, rect);
}

void OnScreenSteeringWheel::onDrag(const engine::PointerEvent& event, const engine::UiRect& rect) {
    const float now = pointerAngle(event, rect);
    angle_ = std::clamp(angle_ + wrapTo180(now - grabAngle_), -maximumSteeringAngle,
                        maximumSteeringAngle);
    // Moves on even when the wheel is at its stop, so dragging back turns it at once.
    grabAngle_ = now;
}

void OnScreenSteeringWheel::update() {
    if (state() != State::Pressed) {
        const float back = releaseSpeed * engine::time().unscaledDeltaTime();
        // Snaps to 0 when the step would reach or cross it; otherwise the wheel would swing from
        // side to side.
        angle_ = std::fabs(angle_) <= back ? 0.0f : angle_ - std::copysign(back, angle_);
    }
    if (knob) {
        // Canvas units have y up: clockwise on screen is towards +x from the top.
        const float radians = glm::radians(angle_);
        knob->anchoredPosition = {knobRadius * std::sin(radians), knobRadius * std::cos(radians)};
    }
}

void OnScreenSteeringWheel::onDisable() {
    angle_ = 0.0f;
    Selectable::onDisable();
}

}  // namespace vehicle
