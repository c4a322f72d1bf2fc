/*
 * Each update merges the pointer, keys and buttons into one held state and ramps an analog value
 * from it; a game-controller axis takes over when it reads higher. For a switch, the held state is
 * replaced by a stored one that flips when a press begins.
 */
#include "platform/vehicle/press_button.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/input/input.h"

namespace vehicle {

bool PressButton::boundControlHeld() const {
    const engine::Input& in = engine::input();
    return std::any_of(keys.begin(), keys.end(), [&](engine::Key k) { return in.key(k); }) ||
           std::any_of(gamepadButtons.begin(), gamepadButtons.end(),
                       [&](engine::GamepadButton b) { return in.gamepadButton(b); });
}

float PressButton::axisReading(const std::vector<AxisBinding>& axes) {
    const engine::Input& in = engine::input();
    float reading = 0.0f;
    for (const AxisBinding& binding : axes) {
        const float pushed = in.gamepadAxis(binding.axis) * binding.direction;
        // Rescaled so that the reading starts from 0 at the edge of the dead zone: with 0.15, a
        // push of 0.575 reads 0.425 / 0.85 = 0.5.
        if (pushed > binding.deadZone)
            reading = std::max(reading, (pushed - binding.deadZone) / (1.0f - binding.deadZone));
    }
    return std::min(reading, 1.0f);
}

void PressButton::update() {
    bool held = state() == State::Pressed || (isInteractable() && boundControlHeld());
    if (toggles) {
        if (held && !wasHeld_)
            switchedOn_ = !switchedOn_;
        wasHeld_ = held;
        held = switchedOn_;
    }
    const float dt = engine::time().unscaledDeltaTime();
    if (held)
        ramp_ = std::min(1.0f, ramp_ + sensitivity * dt);
    else
        ramp_ = std::max(0.0f, ramp_ - gravity * dt);
    // The axis skips both the ramp and the switch, so past half way it presses even a switch that
    // is off.
    const float axis = isInteractable() ? axisReading(gamepadAxes) : 0.0f;
    input_ = std::max(ramp_, axis);
    pressing_ = held || axis > 0.5f;
}

void PressButton::onDisable() {
    // A hidden button lets go at once.
    input_ = 0.0f;
    // switchedOn_ is kept, so a switch left on ramps up from 0 again when updates resume.
    ramp_ = 0.0f;
    pressing_ = false;
    wasHeld_ = false;
    Selectable::onDisable();
}

}  // namespace vehicle
