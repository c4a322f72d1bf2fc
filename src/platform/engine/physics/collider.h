#pragma once
// The base of every collider. A collider on an object with a rigid body, or
// below one, is part of that body (the nearest body above it); otherwise it is
// static. A trigger collider reports what overlaps it and stops nothing.
// Colliders take part in the physics world while they are enabled on an
// active object; a copy starts outside the world and joins it when enabled.

#include <memory>

#include "platform/engine/bounds.h"
#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
struct ColliderBackend;
class ShapeBuilder;
class WorldState;
}  // namespace physics_detail

class Collider : public Component {
  public:
    Collider();
    // Copies the settings only; the copy joins the world when it is enabled.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    // The body this collider moves with: the nearest rigid body at or above
    // its object (the one it is part of while it takes part); null if none.
    Rigidbody* attachedRigidbody() const;

    // The axis-aligned world box around the collider, from its transform.
    virtual Bounds bounds() const = 0;

    void onEnable() override;
    void onDisable() override;

  protected:
    // Concrete colliders call this when a setting of their shape changes.
    void shapeChanged();

  private:
    friend class physics_detail::WorldState;
    virtual void describe(physics_detail::ShapeBuilder& builder) const = 0;

    bool trigger_ = false;
    std::unique_ptr<physics_detail::ColliderBackend> backend_;
};

}  // namespace engine
