#pragma once
// A box collider: `size` (full edge lengths) around `center`, both in the
// object's own frame, so the box turns and scales with the object.

#include "platform/engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Behaviour<BoxCollider, Collider> {
  public:
    Vec3 size() const { return size_; }
    // Throws std::invalid_argument for a negative or non-finite size.
    void setSize(const Vec3& size);
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);

    Bounds bounds() const override;

  private:
    void describe(physics_detail::ShapeBuilder& builder) const override;

    Vec3 size_{1.0f};
    Vec3 center_{0.0f};
};

}  // namespace engine
