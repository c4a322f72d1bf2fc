#include "platform/engine/physics/detail/world_bounds.h"

#include <cmath>

namespace engine::physics_detail {

Bounds worldBounds(const Transform& transform, const Vec3& localCenter, const Vec3& localExtents) {
    const Mat4 m = transform.localToWorldMatrix();
    Bounds bounds;
    bounds.center = Vec3(m * Vec4(localCenter, 1.0f));
    // Each world axis reaches as far as the absolute basis carries the extents.
    for (int axis = 0; axis < 3; ++axis) {
        for (int row = 0; row < 3; ++row) {
            bounds.extents[row] += std::abs(m[axis][row]) * localExtents[axis];
        }
    }
    return bounds;
}

}  // namespace engine::physics_detail
