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
    // Also pressed by these, so the controls can be played on a desktop.
    std::vector<engine::Key> keys;
    std::vector<engine::GamepadButton> gamepadButtons;

    float input() const { return input_; }
    bool pressing() const { return pressing_; }

    void update() override;
    void onDisable() override;

  private:
    bool boundControlHeld() const;

    float input_ = 0.0f;
    bool pressing_ = false;
};

}  // namespace vehicle
