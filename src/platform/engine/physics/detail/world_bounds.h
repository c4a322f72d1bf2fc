#pragma once
// Internal to the physics platform: the world box around a box given in an
// object's own frame.

#include "platform/engine/detail/internal_only.h"

#include "platform/engine/bounds.h"
#include "platform/engine/transform.h"

namespace engine::physics_detail {

Bounds worldBounds(const Transform& transform, const Vec3& localCenter, const Vec3& localExtents);

}  // namespace engine::physics_detail
