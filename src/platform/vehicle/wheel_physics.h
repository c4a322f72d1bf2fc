#pragma once
// Internal to the vehicle platform: what the wheels do to the car's body in
// one physics step. The suspension pushes along the road's normal at the
// contact; the tyres' impulses cancel the contacts' sliding up to the grip
// the load allows, sideways and along the tyre together, so the car follows
// its wheels without the slip-angle oscillation that makes fast cars weave.
// Wheels on one axle are solved together from the same state, so that the
// order of the wheels cannot pull the car to one side.

#include <vector>

#include "platform/engine/physics/layers.h"
#include "platform/engine/transform.h"

class btRigidBody;

namespace engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace vehicle {

class VehicleWheel;

// The car as the wheels see it during one step.
struct CarBody {
    engine::PhysicsWorld& world;
    const engine::Rigidbody& rigidbody;
    btRigidBody& body;
    engine::Vec3 up;
    engine::Vec3 forward;
    engine::LayerMask groundLayers;
    float rollInfluence;
    float seconds;
};

// A grounded wheel and the share of its sideways grip it has this step.
struct TyreContact {
    VehicleWheel* wheel;
    float sidewaysGripScale;
};

class WheelPhysics {
  public:
    // Casts the wheel's ray and applies its suspension.
    static void suspension(VehicleWheel& wheel, const CarBody& car);
    // The tyres of the grounded wheels, after every suspension.
    static void tyres(const std::vector<TyreContact>& contacts, const CarBody& car);
    // The wheel in the air: it spins on with its drive and brake.
    static void airborne(VehicleWheel& wheel, float seconds);
};

}  // namespace vehicle
