#pragma once
// Internal to the physics platform: the description a collider gives of its
// shape, in its own object's frame, so that the world can build the backend
// shape without the collider knowing the backend.

#include "platform/engine/detail/internal_only.h"

#include <memory>

#include "platform/engine/transform.h"

namespace engine {

struct TriangleMesh;

namespace physics_detail {

class ShapeBuilder {
  public:
    virtual ~ShapeBuilder() = default;
    // A box of full size `size` centred on `center`.
    virtual void box(const Vec3& center, const Vec3& size) = 0;
    // A static triangle mesh in the object's frame.
    virtual void mesh(const std::shared_ptr<const TriangleMesh>& mesh) = 0;
};

}  // namespace physics_detail
}  // namespace engine
