#pragma once
// Combines placed mesh parts into one mesh per material, so that a model made
// of many parts costs one draw call per material.

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"

namespace engine {

class MeshBuilder {
  public:
    struct Part {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };

    // Adds `mesh` placed by `transform` (any scale, mirroring too) to the
    // mesh of `material`. Throws std::invalid_argument for a null material.
    void add(const Mesh& mesh, const glm::mat4& transform, std::shared_ptr<Material> material);

    // One mesh per material, in the order the materials were first added.
    std::vector<Part> build(const std::string& name) const;

    bool empty() const { return groups_.empty(); }

  private:
    struct Group {
        std::shared_ptr<Material> material;
        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec2> uvs;
        std::vector<std::uint32_t> indices;
    };
    std::vector<Group> groups_;
};

}  // namespace engine
