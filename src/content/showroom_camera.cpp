/*
 * Gathers a frame's pointer, wheel and gamepad input into yaw, pitch and distance, adds a slow
 * turn once idle, then places the camera from those three values. It runs on unscaled time, so a
 * paused game clock doesn't stop it.
 */
#include "content/showroom_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/input.h"
#include "platform/engine/ui.h"

namespace content {

void ShowroomCamera::lateUpdate() {
    const engine::Input& in = engine::input();
    const float dt = engine::time().unscaledDeltaTime();
    bool touched = false;

    // Drag: a press that starts off the UI turns the camera while held.
    const auto pointers = in.pointers();
    const engine::Pointer* pointer = pointers.empty() ? nullptr : &pointers.back();
    for (const auto& p : pointers) {
        // The last pointer held or pressed wins over one merely hovering.
        if (p.held || p.pressed)
            pointer = &p;
    }
    if (pointer && pointer->pressed)
        dragging_ = !engine::ui().raycast(pointer->position).has_value();
    if (pointer && pointer->held && dragging_) {
        const glm::vec2 moved = pointer->position - lastPointer_;
        yaw += moved.x * dragTurn;
        pitch += moved.y * dragTurn;
        touched = touched || moved != glm::vec2(0.0f);
    } else if (!pointer || !pointer->held) {
        dragging_ = false;
    }
    // Kept up to date outside drags too, so a mouse drag doesn't begin with a jump.
    if (pointer)
        lastPointer_ = pointer->position;

    const float wheel = in.mouseScrollDelta().y;
    const float stickX = in.gamepadAxis(engine::GamepadAxis::RightX);
    const float stickY = in.gamepadAxis(engine::GamepadAxis::RightY);
    const float zoom = (in.gamepadButton(engine::GamepadButton::RightShoulder) ? 1.0f : 0.0f) -
                       (in.gamepadButton(engine::GamepadButton::LeftShoulder) ? 1.0f : 0.0f);
    // The 0.15 dead zone stops a drifting stick from resetting the idle clock.
    if (std::abs(stickX) > 0.15f || std::abs(stickY) > 0.15f || wheel != 0.0f || zoom != 0.0f) {
        yaw += stickX * stickTurn * dt;
        pitch -= stickY * stickTurn * 0.5f * dt;
        distance -= wheel * wheelZoom + zoom * 4.0f * dt;
        touched = true;
    }

    idle_ = touched ? 0.0f : idle_ + dt;
    if (idle_ >= idleSeconds)
        yaw += idleTurn * dt;
    place();
}

void ShowroomCamera::place() {
    pitch = std::clamp(pitch, minPitch, maxPitch);
    distance = std::clamp(distance, minDistance, maxDistance);
    // Adding a turn first keeps small negative angles positive: -30 becomes 330.
    yaw = std::fmod(yaw + 360.0f, 360.0f);
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    const glm::vec3 offset(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p));
    engine::Transform& t = transform();
    t.setPosition(target + offset * distance);
    t.lookAt(target);
    // Shifts after aiming and doesn't aim again: moving left puts the car right of centre, where
    // another `lookAt` would centre it.
    t.setPosition(t.position() - t.right() * screenShift);
}

}  // namespace content
