/*
 * Gathers placed meshes into one growing vertex and index list per material, then turns each list
 * into a mesh. Placement is baked into the vertices as they are added, so later changes to a
 * source mesh have no effect. build() copies the lists and leaves them in place, so more parts can
 * be added and built again.
 */
#include "platform/engine/render/mesh_builder.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <stdexcept>

namespace engine {

void MeshBuilder::add(const Mesh& mesh, const glm::mat4& transform,
                      std::shared_ptr<Material> material) {
    if (!material)
        throw std::invalid_argument("mesh builder: part '" + mesh.name() + "' has no material");
    // Materials match by object, not by content: two equal copies get separate groups.
    Group* group = nullptr;
    for (auto& g : groups_) {
        if (g.material == material)
            group = &g;
    }
    if (!group) {
        groups_.push_back({material, {}, {}, {}, {}});
        group = &groups_.back();
    }
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale,
    // where the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Taken before the vertices are appended, this shifts the part's indices past those already
    // there. With base 4, triangle 0, 1, 2 becomes 4, 5, 6, or 4, 6, 5 when mirrored.
    const auto base = static_cast<std::uint32_t>(group->positions.size());
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        group->positions.emplace_back(transform * glm::vec4(mesh.positions()[i], 1.0f));
        group->normals.push_back(glm::normalize(normalMatrix * mesh.normals()[i]));
        group->uvs.push_back(mesh.uvs()[i]);
    }
    // A mirroring placement turns the triangles inside out: swap two corners back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const auto& src = mesh.indices();
    for (std::size_t i = 0; i + 2 < src.size(); i += 3) {
        group->indices.push_back(base + src[i]);
        group->indices.push_back(base + src[mirrored ? i + 2 : i + 1]);
        group->indices.push_back(base + src[mirrored ? i + 1 : i + 2]);
    }
}

std::vector<MeshBuilder::Part> MeshBuilder::build(const std::string& name) const {
    std::vector<Part> parts;
    for (const auto& g : groups_) {
        auto mesh = std::make_shared<Mesh>(
            name + "/" +
            (g.material->name().empty() ? std::to_string(parts.size()) : g.material->name()));
        mesh->setData(g.positions, g.normals, g.uvs, g.indices);
        parts.push_back({std::move(mesh), g.material});
    }
    return parts;
}

}  // namespace engine
