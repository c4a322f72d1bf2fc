#pragma once
// What the physics world reports: the contacts of a collision and the hits
// of a ray test. Both are values of the moment; they point at colliders and
// bodies that are valid while the callback or the caller's step runs (keep
// an engine::Ref to hold on to one).

#include <vector>

#include "platform/engine/transform.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
    Vec3 point{0.0f};
    // Points from the other collider towards the one receiving the callback.
    Vec3 normal{0.0f};
    // Negative while the colliders overlap.
    float separation = 0.0f;
};

// Handed to onCollisionEnter of the components on both objects that touch.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body; null when it is static
    // The other side's velocity relative to the receiver's, measured before the
    // solver resolved the contact (world units per second).
    Vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    float relativeSpeed() const;
    // The other collider's object, or its body's object when it has one.
    SceneObject& sceneObject() const;
    Transform& transform() const;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the hit collider's body; null when it is static
    Vec3 point{0.0f};                // world space, metres
    Vec3 normal{0.0f};               // world space, unit length
    float distance = 0.0f;           // metres from the ray's origin

    // The hit collider's body's object when it has a body, else the collider's.
    SceneObject& sceneObject() const;
    Transform& transform() const;
};

}  // namespace engine
