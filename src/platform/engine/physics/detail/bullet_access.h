#pragma once
// Internal to the platforms built on the physics world (the vehicle): the
// Bullet objects behind our types. Include it only from platform .cpp files.
//
// A body's btRigidBody lives while the Rigidbody takes part (enabled on an
// active object) and is the same object across changes of its settings;
// fetch it again after the Rigidbody was switched off and on. Move bodies
// through their transforms, not through Bullet. Objects added to the world
// directly must leave their user pointer null.

#include "platform/engine/detail/internal_only.h"

#include "platform/engine/physics/collision.h"
#include "platform/engine/physics/layers.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

// Null while the body takes no part.
btRigidBody* bulletBody(const Rigidbody& rigidbody);
btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& world);
// A ray test like PhysicsWorld::raycast that passes through one body (a
// car's wheel rays start inside its own chassis).
bool raycastIgnoring(PhysicsWorld& world, const Vec3& origin, const Vec3& direction,
                     float maxDistance, LayerMask mask, const Rigidbody* ignored, RaycastHit& hit);

}  // namespace engine::physics_detail
