#pragma once
// An on-screen driving button (throttle, brake, left, right, handbrake,
// boost, lights): a UI widget that needs an Image (or other graphic) on its
// object to catch the pointer. While a pointer that went down on it is held,
// or one of its keys or game-controller buttons, it is `pressing` and its
// analog `input` rises towards 1 at `sensitivity` per second; released, it
// falls back to 0 at `gravity` per second. It runs on real time, so it keeps
// answering while the game is paused.

#include <vector>

#include "platform/engine/input/keys.h"
#include "platform/engine/ui/selectable.h"

namespace vehicle {

class PressButton final : public engine::Behaviour<PressButton, engine::Selectable> {
  public:
    float sensitivity = 5.0f;
    float gravity = 5.0f;
    // A switch (the headlights): each press flips `pressing`, and `input`
    // rises while it is on.
    bool toggles = false;
    // Also pressed by these, so the controls can be played on a desktop.
    std::vector<engine::Key> keys;
    std::vector<engine::GamepadButton> gamepadButtons;
    // Game-controller axes (a stick's direction or a trigger) that hold the
    // button as far as they are pushed: `input` is at least their reading
    // beyond the dead zone, and past half way the button is `pressing`.
    struct AxisBinding {
        engine::GamepadAxis axis;
        float direction = 1.0f;  // +1 or -1: which way of the axis presses
        float deadZone = 0.15f;
    };
    std::vector<AxisBinding> gamepadAxes;
    // The furthest of these axes beyond its dead zone, 0..1.
    static float axisReading(const std::vector<AxisBinding>& axes);

    float input() const { return input_; }
    bool pressing() const { return pressing_; }
    // Sets a switch's state (it starts as the car's lights do).
    void setSwitchedOn(bool on) {
        switchedOn_ = on;
        pressing_ = on;
    }

    void update() override;
    void onDisable() override;

  private:
    bool boundControlHeld() const;

    float ramp_ = 0.0f;  // the rise and fall of pointer, key and button presses
    float input_ = 0.0f;
    bool pressing_ = false;
    bool wasHeld_ = false;
    bool switchedOn_ = false;
};

}  // namespace vehicle
