#pragma once
// Follows a moving target without lag at constant target velocity and
// settles exponentially after the target's motion changes.

#include <glm/vec3.hpp>

namespace gameplay {

struct ApproachStep {
    glm::vec3 pastPosition;        // follower at the end of the previous frame
    glm::vec3 pastTargetPosition;  // target at the end of the previous frame
    glm::vec3 targetPosition;      // target now
    float speed;                   // per second
    float frameTime;
};

// Where the follower goes this frame. With no time passed or no approach
// speed it stays at `current`: the velocity estimate would divide by zero.
glm::vec3 smoothApproach(const ApproachStep& step, const glm::vec3& current);

}  // namespace gameplay
