/*
 * Holds mesh data on the CPU and keeps its derived state in step with it. Each edit here ends in
 * changed(), which raises the version and refits the bounds, so users can detect new data by
 * comparing versions. setData checks its input first, then stores it and fills in missing normals
 * and uvs.
 */
#include "platform/engine/render/mesh.h"

#include <glm/geometric.hpp>
#include <stdexcept>

namespace engine {

void Mesh::setData(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
                   std::vector<glm::vec2> uvs, std::vector<std::uint32_t> indices) {
    const auto fail = [this](const std::string& why) {
        throw std::invalid_argument("mesh '" + name_ + "': " + why);
    };
    if (!normals.empty() && normals.size() != positions.size()) {
        fail("normal count differs from vertex count");
    }
    if (!uvs.empty() && uvs.size() != positions.size())
        fail("uv count differs from vertex count");
    if (indices.size() % 3 != 0)
        fail("index count is not a multiple of 3");
    for (std::uint32_t index : indices) {
        if (index >= positions.size())
            fail("index " + std::to_string(index) + " out of range");
    }
    // All checks come before the first move, so a throw leaves the old mesh whole.
    positions_ = std::move(positions);
    normals_ = std::move(normals);
    uvs_ = std::move(uvs);
    indices_ = std::move(indices);
    // The second coordinates belonged to the old vertices, so setUv2s must be called after
    // setData, not before.
    uv2s_.clear();
    // This needs the new positions and indices in place. It calls changed() itself, so the version
    // rises twice in this case.
    if (normals_.empty())
        recalculateNormals();
    if (uvs_.empty())
        uvs_.assign(positions_.size(), glm::vec2(0.0f));
    changed();
}

void Mesh::setUv2s(std::vector<glm::vec2> uv2s) {
    if (!uv2s.empty() && uv2s.size() != positions_.size()) {
        throw std::invalid_argument("mesh '" + name_ + "': uv2 count differs from vertex count");
    }
    uv2s_ = std::move(uv2s);
    changed();
}

void Mesh::recalculateNormals() {
    normals_.assign(positions_.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const auto a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // Unnormalised: larger triangles weigh more.
        const glm::vec3 n =
            glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (auto& n : normals_) {
        const float length = glm::length(n);
        // Vertices in no triangle, or only in ones without area, have a zero sum; they get an
        // upward normal instead of a division by zero.
        n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
    }
    changed();
}

void Mesh::clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    uv2s_.clear();
    indices_.clear();
    changed();
}

void Mesh::changed() {
    ++version_;
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting at a real vertex keeps the origin out of the box: x values 5 and 7 give 5 to 7, not
    // 0 to 7.
    bounds_ = Bounds::fromMinMax(positions_.front(), positions_.front());
    for (const auto& p : positions_)
        bounds_.encapsulate(p);
}

}  // namespace engine
