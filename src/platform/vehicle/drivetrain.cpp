/*
 * Eases the engine revolutions towards what the wheels or a slipping clutch ask for, then turns
 * them into wheel torque. The gearbox is only read here, so the caller advances it through
 * gearbox(); its negative reverse ratio is what makes reverse torque come out negative.
 */
#include "platform/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {
float boostAmount(float boost) {
    return std::clamp(boost - 1.0f, 0.0f, 1.0f);
}
}  // namespace

Drivetrain::Drivetrain(EngineSettings engine, GearboxSettings gearbox)
    : engine_(std::move(engine)), gearbox_(std::move(gearbox)) {}

float Drivetrain::speedLimit(float maxSpeed, float boost) const {
    return maxSpeed + boostAmount(boost) * engine_.boostSpeed;
}

float Drivetrain::update(const DriveInputs& in, float seconds) {
    float coupled = std::fabs(in.wheelRpm * gearbox_.totalRatio());
    float target = 0.0f;
    if (in.running) {
        // At half throttle the default settings hold 900 + 0.5 × 2300 = 2050 rpm until the wheels
        // turn the engine faster than that.
        float slipping = engine_.idleRpm + in.throttle * (engine_.launchRpm - engine_.idleRpm);
        target = std::min(std::max(coupled, slipping), engine_.maxRpm);
    }
    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    float follow = std::min(1.0f, engine_.rpmResponse * seconds);
    rpm_ += (target - rpm_) * follow;

    if (!in.running || gearbox_.shifting())
        return 0.0f;

    bool reversing = gearbox_.reversing();
    float limit = reversing ? engine_.maxReverseSpeed : speedLimit(in.maxSpeed, in.boost);
    // Turned positive in reverse so that one comparison with the governor serves both directions.
    float along = reversing ? -in.speed : in.speed;
    float ratio = gearbox_.totalRatio() * engine_.efficiency;

    if (in.throttle <= 0.0f) {
        // A closed throttle holds the wheels back in gear, more at high revolutions.
        if (coupled <= engine_.idleRpm)
            return 0.0f;
        float drag = engine_.engineBraking * (rpm_ / engine_.maxRpm) * std::fabs(ratio);
        return -std::copysign(drag, in.wheelRpm);
    }
    if (along >= limit || coupled >= engine_.maxRpm)
        return 0.0f;
    float boosted = 1.0f + boostAmount(in.boost) * engine_.boostTorque;
    return engine_.curve.torqueAt(rpm_) * in.throttle * boosted * ratio;
}

}  // namespace vehicle
