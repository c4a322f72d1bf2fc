#pragma once
// An options button for the steering: on-screen keys or tilt. The button of
// the stored choice is tinted; a click stores its choice and asks the car to
// read it again.

#include "platform/engine.h"

namespace menus {

class VX_Controller_Type : public engine::Behaviour<VX_Controller_Type> {
  public:
    enum class controllerType : int { keypad = 0, accelerometer = 1 };

    controllerType _controllerType = controllerType::keypad;

    void OnClick();
    void Check();

    void awake() override;
    void onEnable() override;

  private:
    glm::vec4 defCol_{1.0f};
    bool started_ = false;
};

}  // namespace menus
