#pragma once
// A triangle mesh kept on the CPU: positions, normals, texture coordinates and
// indices. The data and its bounds are there without any GPU (headless); the
// renderer uploads the mesh the first time it draws it and again after every
// change.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/bounds.h"
#include "platform/engine/render/gpu_slot.h"

namespace engine {

class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const std::vector<glm::vec3>& positions() const { return positions_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uvs() const { return uvs_; }
    // Second coordinate set for baked light; empty means "use uvs".
    const std::vector<glm::vec2>& uv2s() const { return uv2s_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    // Replaces the whole mesh. Normals and uvs must be empty or match the
    // positions; indices come in triangles and stay in range. Throws
    // std::invalid_argument naming the mesh otherwise.
    void setData(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
                 std::vector<glm::vec2> uvs, std::vector<std::uint32_t> indices);
    void setUv2s(std::vector<glm::vec2> uv2s);
    // Smooth normals from the triangles (area weighted).
    void recalculateNormals();
    void clear();

    std::size_t vertexCount() const { return positions_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    // Local-space bounds of the positions.
    const Bounds& bounds() const { return bounds_; }

    // Grows with every change; the renderer re-uploads when it moved on.
    std::uint64_t version() const { return version_; }
    detail::GpuSlot& gpu() const { return gpu_; }

  private:
    void changed();

    std::string name_;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<glm::vec2> uv2s_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
    mutable detail::GpuSlot gpu_;
};

}  // namespace engine
