/*
 * Turns steering input into a target heading relative to +z, then into the wheel angle that brings
 * the car round to it.
 */
#include "content/highway_car.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace content {

float HighwayCar::wheelBase() const {
    float front = 0.0f;
    float rear = 0.0f;
    for (const auto& wheel : wheels) {
        if (!wheel)
            continue;
        const float z = wheel->transform().localPosition().z;
        front = std::max(front, z);
        rear = std::min(rear, z);
    }
    // Both extremes start at zero, so the car's origin is taken to lie between the axles. The
    // one-metre floor covers a car with no wheels set.
    return std::max(front - rear, 1.0f);
}

float HighwayCar::steerWheel(vehicle::VehicleWheel& /*wheel*/, float plainAngle) {
    if (speed < assistFromSpeed || reversing())
        return plainAngle;
    const float forwardSpeed = speed / 3.6f;
    const engine::Vec3 forward = transform().forward();
    const float heading = std::atan2(forward.x, forward.z);
    // At 108 km/h (30 m/s) full input asks for asin(7 / 30), about 13.5 degrees. The 0.5 cap
    // limits the heading to 30 degrees below 50.4 km/h and keeps asin within its domain.
    const float maxHeading = std::asin(std::min(laneChangeSpeed / forwardSpeed, 0.5f));
    const float wanted = std::clamp(steerInput, -1.0f, 1.0f) * maxHeading;
    const float yawRate = headingResponse * (wanted - heading);
    // Bicycle model: the tangent of the wheel angle is yaw rate times wheelbase over speed.
    const float angle = glm::degrees(std::atan(yawRate * wheelBase() / forwardSpeed));
    const float limit = currentSteerLimit();
    return std::clamp(angle, -limit, limit);
}

}  // namespace content
