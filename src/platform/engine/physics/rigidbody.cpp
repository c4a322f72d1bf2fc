/*
 * Keeps a body's settings in the component and mirrors them into a simulated body while one
 * exists. The backend pointer tells the two states apart: without it, setters only store values
 * and getters return them; with it, velocities and the centre of mass are read from the backend.
 * Enabling adds the body to the current engine's world, and disabling or destroying it takes it
 * out. Some setters apply settings to the existing body, while mass, kinematic and centre of mass
 * changes rebuild it.
 */
#include "platform/engine/physics/rigidbody.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/physics/detail/bullet_math.h"
#include "platform/engine/physics/detail/world_state.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/scene_object.h"

namespace engine {

namespace {

float checkedNotNegative(float value, const char* what) {
    // The negated comparison also refuses NaN, which compares false with everything; zero and
    // infinity pass.
    if (!(value >= 0.0f)) {
        throw std::invalid_argument(std::string("Rigidbody ") + what + " cannot be negative");
    }
    return value;
}

// Frozen axes of a write are dropped.
Vec3 freeAxes(const Vec3& v, RigidbodyConstraints constraints, RigidbodyConstraints x,
              RigidbodyConstraints y, RigidbodyConstraints z) {
    // With only y frozen, (3, 4, 5) becomes (3, 0, 5).
    return Vec3(any(constraints & x) ? 0.0f : v.x, any(constraints & y) ? 0.0f : v.y,
                any(constraints & z) ? 0.0f : v.z);
}

}  // namespace

Rigidbody::Rigidbody() = default;

// Velocities are read through the getters because the stored fields can lag behind a simulated
// body; a kinematic source therefore copies as zero. The backend is left out, so the copy has no
// body until it is enabled.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour<Rigidbody>(other),
      mass_(other.mass_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      maxAngularVelocity_(other.maxAngularVelocity_),
      kinematic_(other.kinematic_),
      useGravity_(other.useGravity_),
      interpolate_(other.interpolate_),
      constraints_(other.constraints_),
      centerOfMassSet_(other.centerOfMassSet_),
      centerOfMass_(other.centerOfMass_) {}

// The backend pointer is tested because the component may never have joined a world.
Rigidbody::~Rigidbody() {
    if (backend_)
        backend_->world.removeBody(*this);
}

void Rigidbody::setMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        throw std::invalid_argument("Rigidbody mass must be positive and finite");
    }
    mass_ = mass;
    if (backend_)
        backend_->world.rebuildBody(*backend_);
}

Vec3 Rigidbody::velocity() const {
    if (kinematic_)
        return Vec3(0.0f);
    // The simulation changes the body's own velocity, so the stored field counts only while there
    // is no body.
    return backend_ ? physics_detail::fromBullet(backend_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vec3& velocity) {
    // Stored even with no body or a kinematic one, though a kinematic body still reads zero.
    velocity_ =
        freeAxes(velocity, constraints_, RigidbodyConstraints::FreezePositionX,
                 RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ);
    if (backend_ && !kinematic_) {
        backend_->body->setLinearVelocity(physics_detail::toBullet(velocity_));
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (kinematic_)
        return Vec3(0.0f);
    return backend_ ? physics_detail::fromBullet(backend_->body->getAngularVelocity())
                    : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& angularVelocity) {
    angularVelocity_ =
        freeAxes(angularVelocity, constraints_, RigidbodyConstraints::FreezeRotationX,
                 RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ);
    if (backend_ && !kinematic_) {
        backend_->body->setAngularVelocity(physics_detail::toBullet(angularVelocity_));
    }
}

void Rigidbody::setDrag(float drag) {
    drag_ = checkedNotNegative(drag, "drag");
    if (backend_)
        backend_->world.applySettings(*backend_);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = checkedNotNegative(drag, "angular drag");
    if (backend_)
        backend_->world.applySettings(*backend_);
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = checkedNotNegative(radiansPerSecond, "maximum angular velocity");
}

void Rigidbody::setKinematic(bool kinematic) {
    // Setting the same value again must not reach the lines below, which would wipe the velocities
    // and rebuild a moving body.
    if (kinematic_ == kinematic)
        return;
    kinematic_ = kinematic;
    velocity_ = Vec3(0.0f);
    angularVelocity_ = Vec3(0.0f);
    if (backend_)
        backend_->world.rebuildBody(*backend_);
}

void Rigidbody::setInterpolate(bool interpolate) {
    interpolate_ = interpolate;
    // Only switching on is reported to the world; switching off just clears the flag.
    if (interpolate && backend_)
        backend_->world.noteInterpolating(*backend_);
}

void Rigidbody::setUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (backend_)
        backend_->world.applySettings(*backend_);
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    // Both velocities are read before the constraints change and written back afterwards through
    // the setters, which drop the newly frozen axes. Moving at (3, 0, 5) when x is frozen, the
    // body goes on at (0, 0, 5) instead of keeping its old x speed.
    const Vec3 velocity = this->velocity();
    const Vec3 spin = angularVelocity();
    constraints_ = constraints;
    if (backend_)
        backend_->world.applySettings(*backend_);
    setVelocity(velocity);
    setAngularVelocity(spin);
}

Vec3 Rigidbody::centerOfMass() const {
    // The backend holds the centre in use, which may come from the colliders. Without a body this
    // returns the stored point, zero unless one was set.
    if (backend_)
        return backend_->centerOfMass;
    return centerOfMass_;
}

void Rigidbody::setCenterOfMass(const Vec3& localPoint) {
    centerOfMass_ = localPoint;
    // The flag is what tells a chosen centre at the origin from no choice at all, since both store
    // zero.
    centerOfMassSet_ = true;
    if (backend_)
        backend_->world.rebuildBody(*backend_);
}

void Rigidbody::resetCenterOfMass() {
    centerOfMass_ = Vec3(0.0f);
    centerOfMassSet_ = false;
    if (backend_)
        backend_->world.rebuildBody(*backend_);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    // The centre is in the object's own frame, so the object's transform carries it to world
    // space.
    return transform().transformPoint(centerOfMass());
}

void Rigidbody::onEnable() {
    // The world is found at the time of enabling, so the body joins the engine that is current
    // then.
    physics_detail::state(Engine::current().subsystem<PhysicsWorld>()).addBody(*this);
}

void Rigidbody::onDisable() {
    if (backend_)
        backend_->world.removeBody(*this);
}

}  // namespace engine
