#pragma once
// The rev-counter needle of a modelled dashboard: turns with the engine speed
// about its local z axis (30 degrees per 1000 rpm, tilted by Xangle about its
// x axis) and writes the road speed and the gear into two 3-D labels. It reads
// the car's controller on its own object or the nearest one above it.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/world_text.h"
#include "platform/vehicle/vehicle_controller.h"

namespace instruments {

class NeedleRotation : public engine::Behaviour<NeedleRotation> {
  public:
    float rpm = 0.0f;  // unused setting
    int gearst = 0;    // the gear shown last
    engine::Quat rot0{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::WorldText> Speedtxt;
    engine::Ref<engine::WorldText> Geartxt;
    engine::Ref<vehicle::VehicleController> playerhandler;
    float Xangle = 0.0f;

    // Called once a frame; the argument is not used.
    void SetNeedle(float vel);

    void start() override;
    void update() override;

  private:
    float maxAngle = 30.0f;
    float maxVel = 1000.0f;
};

}  // namespace instruments
