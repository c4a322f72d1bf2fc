#pragma once
// The engine and what it sends to the driven wheels: revolutions from the
// wheels through the gearbox (with a slipping clutch when pulling away), the
// torque curve scaled by the throttle and boost, the speed governor and the
// rev limiter.

#include "platform/vehicle/gearbox.h"
#include "platform/vehicle/torque_curve.h"

namespace vehicle {

struct EngineSettings {
    TorqueCurve curve{{{1000.0f, 300.0f}, {3000.0f, 430.0f}, {5500.0f, 470.0f}, {7200.0f, 390.0f}}};
    float idleRpm = 900.0f;
    float maxRpm = 7200.0f;
    // The clutch slips up to this engine speed while the car pulls away.
    float launchRpm = 3200.0f;
    // How quickly the revolutions follow (per second, as a fraction of the gap).
    float rpmResponse = 12.0f;
    // Full boost (boostInput 2) multiplies the torque by 1 + boostTorque and
    // raises the governor by boostSpeed km/h.
    float boostTorque = 0.5f;
    float boostSpeed = 30.0f;
    // Governor when reversing, km/h.
    float maxReverseSpeed = 40.0f;
    float efficiency = 0.9f;
    // Drag of a closed throttle at the rev limit, in engine newton metres.
    float engineBraking = 60.0f;
};

struct DriveInputs {
    float speed = 0.0f;     // km/h along the car (negative backwards)
    float wheelRpm = 0.0f;  // driven wheels, positive rolling forwards
    float throttle = 0.0f;  // 0..1, already the throttle the engine gets
    float boost = 1.0f;     // 1 none .. 2 full
    float maxSpeed = 0.0f;  // km/h governor without boost
    bool running = false;
};

class Drivetrain {
  public:
    explicit Drivetrain(EngineSettings engine = {}, GearboxSettings gearbox = {});

    // Advances revolutions and returns the torque for all driven wheels
    // together, newton metres, positive driving forwards.
    float update(const DriveInputs& in, float seconds);

    float rpm() const { return rpm_; }
    const Gearbox& gearbox() const { return gearbox_; }
    Gearbox& gearbox() { return gearbox_; }
    const EngineSettings& engine() const { return engine_; }
    // The governor speed at a boost input.
    float speedLimit(float maxSpeed, float boost) const;

  private:
    EngineSettings engine_;
    Gearbox gearbox_;
    float rpm_ = 0.0f;
};

}  // namespace vehicle
