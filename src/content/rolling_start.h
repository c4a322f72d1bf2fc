#pragma once
// Holds the player's car at a steady rolling speed, straight on, while the
// run counts down, then hands the car to the driver. Put it after the
// car's controller so that it has the last word on the inputs each frame.

#include "platform/engine.h"

namespace content {

class RollingStart : public engine::Behaviour<RollingStart> {
  public:
    float rollingSpeed = 60.0f;  // km/h

    void update() override;
};

}  // namespace content
