#pragma once
// Pins a screen element beside the player's car: after all frame updates it
// projects a point one unit to the car's right (or left) with the main
// camera and moves the element there.

#include "platform/engine.h"

namespace effects {

class VX_Viewport : public engine::Behaviour<VX_Viewport> {
  public:
    bool leftSide = false;

    void lateUpdate() override;

  private:
    engine::Ref<engine::Transform> target_;
};

}  // namespace effects
