/*
 * Ties a collider's life to the physics world: enabling adds it, disabling or destruction removes
 * it, and setting changes are passed on only while it has a backend.
 */
#include "platform/engine/physics/collider.h"

#include "platform/engine/engine.h"
#include "platform/engine/physics/detail/world_state.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/scene_object.h"

namespace engine {

Collider::Collider() = default;

// The backend is left null, so changes to the copy reach no world until onEnable.
Collider::Collider(const Collider& other) : Component(other), trigger_(other.trigger_) {}

Collider::~Collider() {
    if (backend_)
        backend_->world.removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger)
        return;
    trigger_ = trigger;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The body the world assigned comes first; without one, the search goes up the object's
    // parents.
    if (backend_ && backend_->body)
        return &backend_->body->rigidbody;
    return getComponentInParent<Rigidbody>();
}

void Collider::onEnable() {
    physics_detail::state(Engine::current().subsystem<PhysicsWorld>()).addCollider(*this);
}

void Collider::onDisable() {
    if (backend_)
        backend_->world.removeCollider(*this);
}

void Collider::shapeChanged() {
    if (backend_)
        backend_->world.colliderChanged(*this);
}

}  // namespace engine
