#pragma once
// Named input axes in -1..1. From keys the value moves towards its target at
// `sensitivity` units per second and falls back to 0 at `gravity` units per
// second once the keys are let go; with `snap`, pressing the opposite way
// starts from 0. A gamepad axis counts directly (outside its dead zone); the
// larger of the two wins.

#include <optional>
#include <string>

#include "platform/engine/input/keys.h"

namespace engine {

struct AxisSettings {
    std::string name;
    Key positive = Key::Unknown;
    Key negative = Key::Unknown;
    Key altPositive = Key::Unknown;
    Key altNegative = Key::Unknown;
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
    std::optional<GamepadAxis> gamepadAxis;
    float gamepadDeadZone = 0.19f;
};

class AxisState {
  public:
    explicit AxisState(AxisSettings settings) : settings_(std::move(settings)) {}

    const AxisSettings& settings() const { return settings_; }
    // `keys` is -1, 0 or 1 from the keys held; `gamepad` the raw axis value.
    void update(int keys, float gamepad, float seconds);
    float value() const;
    // Keys as -1, 0 or 1 without smoothing, else the gamepad's value.
    float rawValue() const;

  private:
    AxisSettings settings_;
    float keyValue_ = 0.0f;
    int keyTarget_ = 0;
    float gamepad_ = 0.0f;
};

}  // namespace engine
