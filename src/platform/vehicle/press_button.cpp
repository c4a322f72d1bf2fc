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

void PressButton::update() {
    pressing_ = state() == State::Pressed || (isInteractable() && boundControlHeld());
    const float dt = engine::time().unscaledDeltaTime();
    if (pressing_)
        input_ = std::min(1.0f, input_ + sensitivity * dt);
    else
        input_ = std::max(0.0f, input_ - gravity * dt);
}

void PressButton::onDisable() {
    // A hidden button lets go at once.
    input_ = 0.0f;
    pressing_ = false;
    Selectable::onDisable();
}

}  // namespace vehicle
