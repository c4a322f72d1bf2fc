/*
 * Holds a shared triangle mesh, checks it when it is set, and hands it to the shape builder when
 * the collider is described. The box from bounds is worked out anew from the vertices on each
 * call.
 */
#include "platform/engine/physics/mesh_collider.h"

#include <glm/common.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine/physics/detail/shape_builder.h"
#include "platform/engine/physics/detail/world_bounds.h"

namespace engine {

// The checks run before the member is assigned, so a mesh that throws leaves the former one in
// place. Null skips them and clears the mesh.
void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
    if (mesh) {
        if (mesh->indices.size() % 3 != 0) {
            throw std::invalid_argument("MeshCollider mesh has " +
                                        std::to_string(mesh->indices.size()) +
                                        " indices, not a multiple of three");
        }
        for (std::uint32_t index : mesh->indices) {
            if (index >= mesh->vertices.size()) {
                throw std::invalid_argument("MeshCollider mesh index " + std::to_string(index) +
                                            " is past its " +
                                            std::to_string(mesh->vertices.size()) + " vertices");
            }
        }
    }
    mesh_ = std::move(mesh);
    shapeChanged();
}

Bounds MeshCollider::bounds() const {
    if (!mesh_ || mesh_->vertices.empty()) {
        return physics_detail::worldBounds(transform(), Vec3(0.0f), Vec3(0.0f));
    }
    Vec3 low = mesh_->vertices.front();
    Vec3 high = low;
    for (const Vec3& v : mesh_->vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    // The local box goes on as centre and half size: x from -2 to 6 gives centre 2 and half size
    // 4.
    return physics_detail::worldBounds(transform(), (low + high) * 0.5f, (high - low) * 0.5f);
}

void MeshCollider::describe(physics_detail::ShapeBuilder& builder) const {
    builder.mesh(mesh_);
}

}  // namespace engine
