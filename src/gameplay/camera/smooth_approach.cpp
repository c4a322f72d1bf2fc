/*
 * Takes the closed-form answer for exponential pursuit of a target moving at constant velocity, so
 * one long step lands where several short ones would.
 */
#include "gameplay/camera/smooth_approach.h"

#include <cmath>

namespace gameplay {

glm::vec3 smoothApproach(const ApproachStep& step, const glm::vec3& current) {
    constexpr float kTiny = 1e-6f;
    const float t = step.frameTime * step.speed;
    // The negated comparison also catches a NaN product.
    if (std::fabs(step.frameTime) < kTiny || !(std::fabs(t) >= kTiny) || !std::isfinite(t))
        return current;
    const glm::vec3 velocity = (step.targetPosition - step.pastTargetPosition) / t;
    const glm::vec3 offset = step.pastPosition - step.pastTargetPosition + velocity;
    return step.targetPosition - velocity + offset * std::exp(-t);
}

}  // namespace gameplay
