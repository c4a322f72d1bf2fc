/*
 * Keeps a box's size and centre in the object's frame, tells the world through shapeChanged when
 * either changes, and hands the box over on request.
 */
#include "platform/engine/physics/box_collider.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/physics/detail/shape_builder.h"
#include "platform/engine/physics/detail/world_bounds.h"

namespace engine {

void BoxCollider::setSize(const Vec3& size) {
    for (int axis = 0; axis < 3; ++axis) {
        // Written as a negated comparison so that NaN fails too; zero passes.
        if (!(size[axis] >= 0.0f) || !std::isfinite(size[axis])) {
            throw std::invalid_argument("BoxCollider size must be finite and not negative");
        }
    }
    size_ = size;
    shapeChanged();
}

void BoxCollider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

Bounds BoxCollider::bounds() const {
    // worldBounds takes half extents: an edge of 2 becomes 1.
    return physics_detail::worldBounds(transform(), center_, size_ * 0.5f);
}

void BoxCollider::describe(physics_detail::ShapeBuilder& builder) const {
    builder.box(center_, size_);
}

}  // namespace engine
