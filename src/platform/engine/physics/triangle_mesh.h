#pragma once
// Triangle data for mesh colliders: vertices in the object's own frame and
// three indices per triangle.

#include <cstdint>
#include <vector>

#include "platform/engine/transform.h"

namespace engine {

struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
