/*
 * Builds a flat triangle mesh as a ladder of vertex pairs along z, joined by two triangles per
 * cell.
 */
#include "platform/engine/physics/flat_strip.h"

#include <stdexcept>

namespace engine {

std::shared_ptr<const TriangleMesh> makeFlatStrip(float width, float length, int cells) {
    // Written as a negated test so that NaN is refused too.
    if (!(width > 0.0f && length > 0.0f))
        throw std::invalid_argument("flat strip size must be positive");
    if (cells < 1)
        throw std::invalid_argument("flat strip needs at least one cell");
    auto mesh = std::make_shared<TriangleMesh>();
    const float half = width * 0.5f;
    for (int i = 0; i <= cells; ++i) {
        const float z = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(cells);
        mesh->vertices.push_back({-half, 0.0f, z});
        mesh->vertices.push_back({half, 0.0f, z});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cells); ++i) {
        const std::uint32_t a = 2 * i;
        // Both triangles wind so that their normals point to +y; cell 0 gives 0, 2, 1 and 1, 2, 3.
        mesh->indices.insert(mesh->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    return mesh;
}

}  // namespace engine
