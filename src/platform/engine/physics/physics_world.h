#pragma once
// The rigid-body world of one engine, a subsystem: get it with
// Engine::current().subsystem<PhysicsWorld>() (or use the Physics shortcuts).
//
// Each physics step (after every component's fixedUpdate) it reads the
// transforms the game changed, simulates one step, writes the bodies'
// placements back to their transforms, and then calls onTriggerStay /
// onTriggerExit and onCollisionEnter on the active, enabled components of
// both objects involved (a collider's object and its body's object).
//
// Only pairs with a rigid body on at least one side meet: two static
// colliders never do, and solid colliders need a dynamic body on one side.
// Colliders of one body never meet each other. Triggers meet triggers.

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/physics/collision.h"
#include "platform/engine/physics/layers.h"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
class WorldState;
WorldState& state(PhysicsWorld& world);
}  // namespace physics_detail

class PhysicsWorld final : public Subsystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);

    // The collision matrix: whether colliders on two layers meet (all pairs do
    // at first). Throw std::out_of_range for layers outside 0..31.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool layerCollisionIgnored(int layerA, int layerB) const;

    // The nearest non-trigger collider on a layer of `mask` along the ray from
    // `origin` (world space, metres) in `direction` (world space; any length
    // but zero), up to `maxDistance` metres. False, and `hit` untouched, when
    // there is none. Throws std::invalid_argument for a zero direction.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit& hit);
    // Every such hit, nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       LayerMask mask);

    void physicsStepBegin() override;
    void physicsStep(float seconds) override;
    void physicsStepsDone(float blend) override;

  private:
    friend physics_detail::WorldState& physics_detail::state(PhysicsWorld& world);
    std::unique_ptr<physics_detail::WorldState> state_;
};

}  // namespace engine
