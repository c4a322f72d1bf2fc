#pragma once
// The player's car on the highway: a VehicleController whose steering at
// speed asks for a heading rather than a wheel angle. Holding a direction
// drifts the car sideways at up to laneChangeSpeed; letting go straightens it
// along the road (+z). Lane changes with keys or a stick are then quick and
// end without weaving. Slow or reversing, it steers plainly.

#include "platform/vehicle.h"

namespace content {

class HighwayCar : public engine::Behaviour<HighwayCar, vehicle::VehicleController> {
  public:
    // Sideways metres per second at full steering input.
    float laneChangeSpeed = 7.0f;
    // How quickly the heading follows what the input asks, per second.
    float headingResponse = 7.0f;
    // Below this speed (km/h) the steering is plain.
    float assistFromSpeed = 30.0f;

  protected:
    float steerWheel(vehicle::VehicleWheel& wheel, float plainAngle) override;

  private:
    float wheelBase() const;
};

}  // namespace content
