/*
 * Checks the settings once at construction; each update then runs down a shift in progress, looks
 * for a change of direction at a standstill, and only after that picks a forward gear from the
 * engine speed the wheels imply. The gear number changes at the start of a shift, and the
 * countdown keeps shifting() true, which blocks further gear changes and cuts the drivetrain's
 * torque.
 */
#include "platform/vehicle/gearbox.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vehicle {

Gearbox::Gearbox(GearboxSettings settings) : settings_(std::move(settings)) {
    if (settings_.ratios.empty())
        throw std::invalid_argument("gearbox: needs at least one forward gear");
    for (float ratio : settings_.ratios) {
        // Written as a negated test so that NaN is refused too.
        if (!(ratio > 0.0f))
            throw std::invalid_argument("gearbox: every gear ratio must be positive");
    }
    if (!(settings_.reverseRatio > 0.0f) || !(settings_.finalDrive > 0.0f))
        throw std::invalid_argument("gearbox: reverse ratio and final drive must be positive");
    // After an upshift the engine must still turn above the downshift point,
    // or the box would hunt between two gears.
    for (std::size_t i = 1; i < settings_.ratios.size(); ++i) {
        // With the default ratios, first to second lands at 6500 × 2.2 / 3.3 = 4333 rpm, above the
        // 3200 downshift point.
        float landing = settings_.upshiftRpm * settings_.ratios[i] / settings_.ratios[i - 1];
        if (landing <= settings_.downshiftRpm)
            throw std::invalid_argument("gearbox: shifting up from gear " + std::to_string(i - 1) +
                                        " lands below the downshift rpm");
    }
}

float Gearbox::totalRatio() const {
    if (reversing_)
        return -settings_.reverseRatio * settings_.finalDrive;
    return settings_.ratios[gear_] * settings_.finalDrive;
}

float Gearbox::engineRpmInGear(float wheelRpm, int gear) const {
    return std::fabs(wheelRpm) * settings_.ratios[gear] * settings_.finalDrive;
}

void Gearbox::shiftTo(int gear) {
    gear_ = gear;
    shiftLeft_ = settings_.shiftSeconds;
}

void Gearbox::update(const GearboxInputs& in, float seconds) {
    if (shiftLeft_ > 0.0f)
        shiftLeft_ -= seconds;

    bool standing = std::fabs(in.speed) < settings_.standstillSpeed;
    // One pedal must be down and the other nearly released, so holding both does not flip the
    // direction. No shift delay is started.
    if (standing && !reversing_ && in.brake > 0.5f && in.gas < 0.1f) {
        reversing_ = true;
        gear_ = 0;
        return;
    }
    if (standing && reversing_ && in.gas > 0.5f && in.brake < 0.1f) {
        reversing_ = false;
        gear_ = 0;
        return;
    }
    if (reversing_ || shifting())
        return;

    // Moves one gear per shift, so a hard stop steps down through the box with a delay between
    // steps.
    float rpm = engineRpmInGear(in.wheelRpm, gear_);
    if (rpm > settings_.upshiftRpm && gear_ + 1 < gearCount() && in.speed > 0.0f)
        shiftTo(gear_ + 1);
    else if (rpm < settings_.downshiftRpm && gear_ > 0)
        shiftTo(gear_ - 1);
}

}  // namespace vehicle
