/*
 * Clamps the position axis by axis into the target box; a position already inside is its own
 * nearest point.
 */
#include "gameplay/world/vx_bounds_extension.h"

#include <glm/common.hpp>

namespace gameplay {

bool VX_BoundsExtension::ContainBounds(const engine::Transform& t, const engine::Bounds& bounds,
                                       const engine::Bounds& target) {
    const engine::Vec3 nearest = glm::clamp(t.position(), target.min(), target.max());
    return bounds.contains(nearest);
}

}  // namespace gameplay
