#pragma once
// A flat collision surface for a straight stretch of road: a strip in the
// object's xz plane (y = 0), centred on its origin, long along z and cut into
// equal cells along its length, faces up.

#include <memory>

#include "platform/engine/physics/triangle_mesh.h"

namespace engine {

// Throws std::invalid_argument for a size that is not positive or fewer than one cell.
std::shared_ptr<const TriangleMesh> makeFlatStrip(float width, float length, int cells);

}  // namespace engine
