/*
 * Blends scalars, vectors and rotations by a factor limited to 0..1 in every function. The vector
 * turn falls back on the linear blend when a direction can't be formed.
 */
#include "gameplay/common/interpolation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace gameplay {

float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}

glm::quat lerpRotation(const glm::quat& a, const glm::quat& b, float t) {
    // For unit inputs the blend is never shorter than about 0.71, so the final normalise has a
    // length to divide by.
    const float k = clamp01(t);
    // q and -q are one rotation; blending towards the nearer keeps the sum
    // away from zero length.
    const glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    const glm::quat mixed(a.w + (to.w - a.w) * k, a.x + (to.x - a.x) * k, a.y + (to.y - a.y) * k,
                          a.z + (to.z - a.z) * k);
    return glm::normalize(mixed);
}

glm::vec3 slerpVector(const glm::vec3& a, const glm::vec3& b, float t) {
    const float k = clamp01(t);
    const float lengthA = glm::length(a);
    const float lengthB = glm::length(b);
    constexpr float kTiny = 1e-6f;
    // A near-zero vector has no direction to turn from or to.
    if (lengthA < kTiny || lengthB < kTiny)
        return lerp(a, b, k);
    const glm::vec3 from = a / lengthA;
    const glm::vec3 to = b / lengthB;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float length = lengthA + (lengthB - lengthA) * k;
    if (angle < 1e-5f)
        return from * length;
    // The axis to turn about; for opposite directions any perpendicular one.
    glm::vec3 axis = glm::cross(from, to);
    // The helper axis is switched to y when `from` lies near x, otherwise this cross product could
    // vanish too.
    if (glm::length(axis) < kTiny) {
        axis = glm::cross(from, std::fabs(from.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    const glm::quat turn = glm::angleAxis(angle * k, glm::normalize(axis));
    return (turn * from) * length;
}

}  // namespace gameplay
