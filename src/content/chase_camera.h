#pragma once
// Follows the player's car from behind and above: locked to it along the
// road so the car never lags at speed, eased sideways and in height so lane
// changes sweep smoothly, turned partly with the car, and widening its view
// with speed.

#include "platform/engine.h"

namespace content {

class ChaseCamera : public engine::Behaviour<ChaseCamera> {
  public:
    float distance = 6.4f;
    float height = 2.3f;
    float lookAhead = 9.0f;
    float lookHeight = 0.8f;
    float sideEase = 6.0f;      // per second
    float headingShare = 0.5f;  // how much of the car's heading the camera takes
    float baseFieldOfView = 58.0f;
    float fieldOfViewAtSpeed = 12.0f;  // extra degrees at 250 km/h

    void lateUpdate() override;

  private:
    bool placed_ = false;
    float heading_ = 0.0f;
};

}  // namespace content
