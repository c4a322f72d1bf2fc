#pragma once
// The overlap test of the traffic pool: whether the point of one box that is
// nearest to a placed object lies inside that object's own box.

#include "platform/engine/bounds.h"
#include "platform/engine/transform.h"

namespace gameplay {

class VX_BoundsExtension {
  public:
    // `t` the placed object, `bounds` its world box, `target` the other's.
    static bool ContainBounds(const engine::Transform& t, const engine::Bounds& bounds,
                              const engine::Bounds& target);
};

}  // namespace gameplay
