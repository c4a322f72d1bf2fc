/*
 * Blends two steering angles by speed, whichever way the car rolls, and scales a limit by the
 * driver's input.
 */
#include "platform/vehicle/steering_limit.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

float steeringLimit(float steerAngle, float highSpeedSteerAngle, float highSpeedAt, float speed) {
    if (!(highSpeedAt > 0.0f))
        return highSpeedSteerAngle;
    float t = std::clamp(std::fabs(speed) / highSpeedAt, 0.0f, 1.0f);
    // With 30 degrees at rest and 6 at 100 km/h, 50 km/h gives 18.
    return steerAngle + (highSpeedSteerAngle - steerAngle) * t;
}

float plainSteerAngle(float limit, float steerInput) {
    float reach = std::fabs(limit);
    return std::clamp(reach * steerInput, -reach, reach);
}

}  // namespace vehicle
