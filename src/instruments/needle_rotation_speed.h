#pragma once
// The speedometer needle of a modelled dashboard: at standstill it stands at
// `offset` degrees about its local z axis and turns `maxVal` degrees further
// by the road speed `maxAngle` (km/h, not 0), without a stop; XAngle tilts it
// about its x axis. It reads the car's controller on its own object or the
// nearest one above it.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/vehicle/vehicle_controller.h"

namespace instruments {

class NeedleRotationSpeed : public engine::Behaviour<NeedleRotationSpeed> {
  public:
    float rpm = 0.0f;  // unused setting
    float maxAngle = 240.0f;
    float maxVal = 360.0f;
    float XAngle = 0.0f;
    float offset = 0.0f;
    engine::Quat rot0{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<vehicle::VehicleController> playerhandler;

    // Called once a frame; the argument is not used.
    void SetNeedle(float vel);

    void start() override;
    void update() override;
};

}  // namespace instruments
