/*
 * Grows, tests and transforms boxes stored as a centre and half sizes.
 */
#include "platform/engine/bounds.h"

#include <cmath>
#include <glm/common.hpp>

namespace engine {

// The existing box counts too: a default one is the point at the origin, so growing it keeps the
// origin inside.
void Bounds::encapsulate(const glm::vec3& point) {
    *this = fromMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::encapsulate(const Bounds& other) {
    *this = fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::contains(const glm::vec3& point) const {
    const glm::vec3 d = glm::abs(point - center);
    // Points on a face count as inside.
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::intersects(const Bounds& other) const {
    const glm::vec3 d = glm::abs(center - other.center);
    const glm::vec3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Bounds Bounds::transformed(const glm::mat4& m) const {
    // Centre moves with the matrix; the extents grow by the absolute basis.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    // A quarter turn about z takes extents (2, 1, 0) to (1, 2, 0); signed matrix entries would
    // make the first -1.
    glm::vec3 e{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        for (int row = 0; row < 3; ++row)
            e[row] += std::abs(m[axis][row]) * extents[axis];
    }
    return {c, e};
}

}  // namespace engine
