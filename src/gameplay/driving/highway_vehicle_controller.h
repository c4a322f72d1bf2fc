#pragma once
// The player's car (and the bomb car) on the highway: the platform's
// VehicleController with the rules of an arcade traffic racer. The car cannot
// be slowed below `minimumSpeed` (automatic throttle, no brakes below it), is
// put back on the road when it stalls or strays, turns its steering into
// lane changes with the heading pulled back along the road, and follows the
// run's player events. The road-dependent rules need the scene's road.

#include "gameplay/world/vx_road_pooling.h"
#include "platform/engine/event.h"
#include "platform/vehicle.h"

namespace gameplay {

class HighwayVehicleController
    : public engine::Behaviour<HighwayVehicleController, vehicle::VehicleController> {
  public:
    // The scene's road; the first one found when the car is created.
    engine::Ref<VX_RoadPooling> roadPooling;
    float minimumSpeed = 20.0f;  // km/h
    // The sideways-speed part of the steering aid.
    bool useHelpersForHighway = true;

    // Slower than this (km/h), or further than kRoadReach from the road's
    // middle sideways or up and down, a running car is put back on the road.
    static constexpr float kStallSpeed = 10.0f;
    static constexpr float kRoadReach = 10.0f;

    // Reads the stored control type again (the options screen asks).
    void GetControllerType() { getControllerType(); }

    // Heading correction for the car's rotation: 0 facing +z, ∓1 at 30° off,
    // signed to turn the car back.
    static float headingCorrection(const engine::Quat& rotation);

  protected:
    void rulesEnabled() override;
    void rulesDisabled() override;
    void readControllerType() override;
    void frameRules() override;
    float gateBrakeTorque(const vehicle::VehicleWheel& wheel, float torque) override;
    float steerWheel(vehicle::VehicleWheel& wheel, float plainAngle) override;
    std::shared_ptr<engine::AudioClip> chooseHornClip() override;

  private:
    void checkRoad();
    void putBackOnRoad();
    void steeringHelpers(float correction, float x, float roadWidth);

    bool lookedForRoad_ = false;
    engine::SubscriptionToken spawnedToken_ = 0;
    engine::SubscriptionToken disabledToken_ = 0;
    engine::SubscriptionToken enabledToken_ = 0;
    engine::SubscriptionToken crashedToken_ = 0;
};

}  // namespace gameplay
