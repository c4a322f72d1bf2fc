#include "platform/vr/orientation_filter.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace vr {

void OrientationFilter::update(glm::vec3 rate, glm::vec3 acceleration, float seconds) {
    const float length = glm::length(acceleration);
    glm::vec3 correction(0.0f);
    if (length > 0.0f && std::abs(length - 1.0f) <= accelerationTolerance) {
        // Gravity as the head should see it, against as it is seen; their
        // cross product is the axis (in the head frame) to turn about.
        const glm::vec3 measured = acceleration / length;
        const glm::vec3 expected = glm::inverse(orientation_) * glm::vec3(0.0f, -1.0f, 0.0f);
        const glm::vec3 error = glm::cross(measured, expected);
        bias_ -= error * integralGain * seconds;
        correction = error * proportionalGain;
    }
    integrate(rate + correction, seconds);
}

void OrientationFilter::integrate(glm::vec3 rate, float seconds) {
    const glm::vec3 omega = rate - bias_;
    const float angle = glm::length(omega) * seconds;
    if (angle <= 0.0f)
        return;
    const glm::quat step = glm::angleAxis(angle, glm::normalize(omega));
    orientation_ = glm::normalize(orientation_ * step);
}

void OrientationFilter::reset() {
    orientation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    bias_ = glm::vec3(0.0f);
}

glm::vec3 deviceToHeadVector(glm::vec3 d) {
    return {-d.y, d.x, -d.z};
}

glm::vec3 deviceToHeadRate(glm::vec3 d) {
    // The two frames differ in handedness: rates, being turns, change sign.
    return -deviceToHeadVector(d);
}

}  // namespace vr
