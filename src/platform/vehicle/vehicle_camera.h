#pragma once
// The platform's own free camera, for scenes without a race camera (test
// drives, examples). It follows one car in one of four views, chosen by its
// view index: 0 chase, 1 bonnet, 2 beside a front wheel, 3 from a fixed spot
// by the road (its companion FixedCameraSpot) that jumps ahead once the car
// has passed. The settings' change-camera key or changeCamera() moves to the
// next view. Put it on the object that carries the engine Camera.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace vehicle {

class VehicleController;

// Where the fixed view watches from. While tracking (the camera turns it on
// in the fixed view, a change of view off), it moves ahead of the car
// whenever the car is more than `reach` away.
class FixedCameraSpot final : public engine::Behaviour<FixedCameraSpot> {
  public:
    bool tracking = false;
    float reach = 60.0f;
    float side = 7.0f;
    float height = 1.8f;

    void follow(const engine::Transform& car);
};

class VehicleCamera final : public engine::Behaviour<VehicleCamera> {
  public:
    static constexpr int kViewCount = 4;

    // The car to follow; the first car of the scene when left empty.
    engine::Ref<VehicleController> playerCar;
    engine::Ref<FixedCameraSpot> fixedCamera;
    int viewIndex = 0;
    float chaseDistance = 6.5f;
    float chaseHeight = 2.2f;
    // How quickly the chase view catches up, per second.
    float chaseResponse = 8.0f;
    // In the car's frame.
    engine::Vec3 bonnetOffset{0.0f, 1.3f, 0.4f};
    engine::Vec3 wheelOffset{-1.25f, 0.45f, 0.3f};

    void changeCamera();

    void lateUpdate() override;

  private:
    void chase(const engine::Transform& car, float dt);
    void ride(const engine::Transform& car, const engine::Vec3& offset);
    void watchFromSpot(const engine::Transform& car);
};

}  // namespace vehicle
