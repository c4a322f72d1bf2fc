#pragma once
// A static triangle-mesh collider, for road surfaces and other fixed
// geometry: wheel rays hit long triangle meshes reliably where they can miss
// very long boxes. Meshes are static: a mesh collider below a rigid body
// takes no part (one log line says so). Copies share the mesh.

#include <memory>

#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/triangle_mesh.h"

namespace engine {

class MeshCollider final : public Behaviour<MeshCollider, Collider> {
  public:
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    // Throws std::invalid_argument when the index count is not a multiple of
    // three or an index is past the vertices. Without a mesh (or with an empty
    // one) the collider takes no part.
    void setMesh(std::shared_ptr<const TriangleMesh> mesh);

    Bounds bounds() const override;

  private:
    void describe(physics_detail::ShapeBuilder& builder) const override;

    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
