/*
 * Answers which object a contact or ray hit belongs to, preferring the body's object over the
 * collider's own.
 */
#include "platform/engine/physics/collision.h"

#include <glm/geometric.hpp>

#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/scene_object.h"

namespace engine {

float Collision::relativeSpeed() const {
    return glm::length(relativeVelocity);
}

SceneObject& Collision::sceneObject() const {
    // The collider is read only when there is no body, and must then not be null.
    return rigidbody ? rigidbody->sceneObject() : collider->sceneObject();
}

Transform& Collision::transform() const {
    return sceneObject().transform();
}

SceneObject& RaycastHit::sceneObject() const {
    return rigidbody ? rigidbody->sceneObject() : collider->sceneObject();
}

Transform& RaycastHit::transform() const {
    return sceneObject().transform();
}

}  // namespace engine
