/*
 * Turns held keys into a smoothed axis value and combines it with a controller axis; update() sets
 * the state that value() and rawValue() read.
 */
#include "platform/engine/input/axis.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AxisState::update(int keys, float gamepad, float seconds) {
    keyTarget_ = keys;
    if (keys != 0) {
        const float target = static_cast<float>(keys);
        if (settings_.snap && keyValue_ * target < 0.0f)
            keyValue_ = 0.0f;
        // At sensitivity 3 a 0.1 s frame moves 0 to 0.3; min and max stop it at the target.
        const float step = settings_.sensitivity * seconds;
        keyValue_ = target > keyValue_ ? std::min(target, keyValue_ + step)
                                       : std::max(target, keyValue_ - step);
    } else {
        const float step = settings_.gravity * seconds;
        keyValue_ =
            keyValue_ > 0.0f ? std::max(0.0f, keyValue_ - step) : std::min(0.0f, keyValue_ + step);
    }
    // Dead zone, with the rest of the travel rescaled to 0..1.
    const float dead = settings_.gamepadDeadZone;
    const float magnitude = std::abs(gamepad);
    // With a dead zone of 0.19, -0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and copysign makes it
    // -0.5.
    gamepad_ = magnitude <= dead
                   ? 0.0f
                   : std::copysign(std::min(1.0f, (magnitude - dead) / (1.0f - dead)), gamepad);
}

float AxisState::value() const {
    // On a tie the keys win.
    return std::abs(gamepad_) > std::abs(keyValue_) ? gamepad_ : keyValue_;
}

float AxisState::rawValue() const {
    return keyTarget_ != 0 ? static_cast<float>(keyTarget_) : gamepad_;
}

}  // namespace engine
