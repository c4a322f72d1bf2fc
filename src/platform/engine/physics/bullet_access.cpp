/*
 * Gives other platform code the Bullet objects behind a body or world, going through WorldState
 * for the private backend.
 */
#include "platform/engine/physics/detail/bullet_access.h"

#include "platform/engine/physics/detail/world_state.h"
#include "platform/engine/physics/rigidbody.h"

namespace engine::physics_detail {

btRigidBody* WorldState::bodyOf(const Rigidbody& rigidbody) {
    // Null when the rigidbody has no backend, or has one that holds no Bullet body yet.
    return rigidbody.backend_ ? rigidbody.backend_->body.get() : nullptr;
}

btRigidBody* bulletBody(const Rigidbody& rigidbody) {
    return WorldState::bodyOf(rigidbody);
}

btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& world) {
    return state(world).world;
}

bool raycastIgnoring(PhysicsWorld& world, const Vec3& origin, const Vec3& direction,
                     float maxDistance, LayerMask mask, const Rigidbody* ignored, RaycastHit& hit) {
    // With no body to ignore, or one without a Bullet body, nothing is skipped.
    const btCollisionObject* skip = ignored ? WorldState::bodyOf(*ignored) : nullptr;
    return state(world).raycast(origin, direction, maxDistance, mask, skip, hit);
}

}  // namespace engine::physics_detail
