/*
 * Builds the solid from two rings of four corners, joins them into six faces, and gives each face
 * its own four vertices. Nothing is shared between faces, so the 24 vertices carry flat normals
 * and the edges stay sharp.
 */
#include "content/tapered_box.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include <glm/geometric.hpp>

namespace content {

std::shared_ptr<engine::Mesh> makeTaperedBox(glm::vec2 bottom, glm::vec2 top, float height,
                                             float topShiftZ) {
    // Written as a negated test so that NaN sizes are refused too.
    if (!(bottom.x > 0.0f && bottom.y > 0.0f && top.x > 0.0f && top.y > 0.0f && height > 0.0f))
        throw std::invalid_argument("tapered box sizes must be positive");
    const float y0 = -height * 0.5f;
    const float y1 = height * 0.5f;
    auto corner = [](glm::vec2 size, float y, float shift, int i) {
        // Corners run round the rectangle: (-x, -z), (+x, -z), (+x, +z), (-x, +z). The side faces
        // rely on neighbours in this order sharing an edge.
        const float x = (i == 0 || i == 3) ? -size.x * 0.5f : size.x * 0.5f;
        const float z = (i < 2) ? -size.y * 0.5f : size.y * 0.5f;
        return glm::vec3(x, y, z + shift);
    };
    std::array<glm::vec3, 4> low{}, high{};
    for (int i = 0; i < 4; ++i) {
        low[i] = corner(bottom, y0, 0.0f, i);
        high[i] = corner(top, y1, topShiftZ, i);
    }
    std::vector<std::array<glm::vec3, 4>> faces = {
        {low[0], low[1], low[2], low[3]},
        {high[0], high[1], high[2], high[3]},
    };
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        faces.push_back({low[i], low[j], high[j], high[i]});
    }

    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    for (auto& face : faces) {
        glm::vec3 centroid(0.0f);
        for (const auto& p : face)
            centroid += p * 0.25f;
        // The test below needs the origin inside the solid, which holds while topShiftZ is smaller
        // than half the sum of the two lengths.
        glm::vec3 n = glm::cross(face[1] - face[0], face[2] - face[0]);
        // Each face turns its front away from the middle of the convex shape.
        if (glm::dot(n, centroid) < 0.0f) {
            std::reverse(face.begin(), face.end());
            n = -n;
        }
        n = glm::normalize(n);
        const auto base = static_cast<std::uint32_t>(positions.size());
        for (const auto& p : face) {
            positions.push_back(p);
            normals.push_back(n);
            uvs.emplace_back(p.x, p.z);
        }
        // Two triangles fan out from the face's first corner; the second face, with base 4, gives
        // 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto mesh = std::make_shared<engine::Mesh>("Tapered Box");
    mesh->setData(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
    return mesh;
}

}  // namespace content
