#pragma once
// One wheel of a car: a component on a child object of the car placed at the
// top of the wheel's suspension. Each physics step the car's controller casts
// a ray down from there, pushes the body up with the spring and damper and
// puts the tyre's drive, brake and cornering forces on the road; the wheel
// keeps what happened so that the game can read it.

#include "platform/engine/component.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/transform.h"

namespace vehicle {

class VehicleWheel final : public engine::Behaviour<VehicleWheel> {
  public:
    // ---- settings
    float radius = 0.34f;
    // How far the wheel hangs below its object at full extension.
    float suspensionDistance = 0.2f;
    float spring = 50000.0f;  // newtons per metre of compression
    float damper = 4500.0f;   // newtons per metre per second
    // Tyre grip: the largest force along and across the tyre, as a multiple
    // of the load on the wheel.
    float forwardGrip = 1.6f;
    float sidewaysGrip = 2.0f;
    // Rolling resistance as a multiple of the load.
    float rollingResistance = 0.012f;
    bool steered = false;
    bool powered = false;
    bool handbraked = false;

    // ---- written by the controller every physics step
    // Degrees about the car's up axis; positive turns right.
    float steerAngle = 0.0f;
    float motorTorque = 0.0f;  // newton metres, positive drives forwards
    float brakeTorque = 0.0f;  // newton metres

    // ---- what the last physics step found
    bool isGrounded() const { return grounded_; }
    engine::Vec3 contactPoint() const { return contactPoint_; }
    engine::Vec3 contactNormal() const { return contactNormal_; }
    // The collider under the wheel while grounded; null in the air.
    engine::Collider* groundCollider() const { return groundCollider_.get(); }
    // 0 fully extended .. 1 fully compressed.
    float compression() const { return compression_; }
    // Force the spring and damper pushed with, newtons.
    float load() const { return load_; }
    // Sideways and forward sliding speed of the tyre on the road, m/s.
    float sidewaysSlip() const { return sidewaysSlip_; }
    float forwardSlip() const { return forwardSlip_; }
    // Revolutions per minute, positive rolling forwards.
    float rpm() const { return rpm_; }
    // Spin angle of the wheel in degrees, 0..360.
    float spinAngle() const { return spinAngle_; }
    // Distance from this object down to the wheel's centre.
    float springLength() const { return springLength_; }

  private:
    friend class WheelPhysics;

    bool grounded_ = false;
    engine::Vec3 contactPoint_{0.0f};
    engine::Vec3 contactNormal_{0.0f, 1.0f, 0.0f};
    engine::Ref<engine::Collider> groundCollider_;
    float compression_ = 0.0f;
    float load_ = 0.0f;
    float sidewaysSlip_ = 0.0f;
    float forwardSlip_ = 0.0f;
    float rpm_ = 0.0f;
    float spinAngle_ = 0.0f;
    float springLength_ = 0.2f;
};

}  // namespace vehicle
