/*
 * Takes the six clip planes out of a view-projection matrix and tests boxes against them.
 */
#include "platform/engine/render/frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

Frustum frustumFromMatrix(const glm::mat4& viewProjection) {
    const glm::mat4 m = glm::transpose(viewProjection);  // rows as columns
    // Each plane is the clip-space w row plus or minus the x, y or z row, giving left, right,
    // bottom, top, near and far.
    Frustum planes{m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (auto& p : planes)
        p /= glm::length(glm::vec3(p));
    return planes;
}

bool frustumOverlaps(const Frustum& frustum, const Bounds& bounds) {
    for (const auto& p : frustum) {
        const glm::vec3 n(p);
        // The box's half-size along the normal. For normal (1,0,0) and extents (2,1,1) it is 2: a
        // centre 1.5 behind the plane still overlaps, one 2.5 behind does not.
        const float reach = glm::dot(glm::abs(n), bounds.extents);
        if (glm::dot(n, bounds.center) + p.w + reach < 0.0f)
            return false;
    }
    return true;
}

}  // namespace engine
