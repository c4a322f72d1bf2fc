#pragma once
// View volumes as six planes, for culling by bounds.

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/bounds.h"

namespace engine {

using Frustum = std::array<glm::vec4, 6>;

// Planes (normal pointing inside, normalised) of a world-to-clip matrix.
Frustum frustumFromMatrix(const glm::mat4& viewProjection);
// False only when the box lies wholly outside one of the planes.
bool frustumOverlaps(const Frustum& frustum, const Bounds& bounds);

}  // namespace engine
