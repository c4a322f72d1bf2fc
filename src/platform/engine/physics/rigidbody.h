#pragma once
// A rigid body: moves its object under gravity, contacts and the velocity the
// game gives it. Its shape is made of the colliders at and below its object
// that have no nearer body. It takes part in the world while enabled on an
// active object; a copy starts outside the world and joins it when enabled.
// Bodies never fall asleep: the game drives them every step.
//
// Moving the object by its transform places the body there at once, without
// sweeping through what lies between.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace engine {

namespace physics_detail {
struct BodyBackend;
class WorldState;
}  // namespace physics_detail

// Axes locked against motion, in world axes.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool any(RigidbodyConstraints c) {
    return static_cast<unsigned>(c) != 0;
}

class Rigidbody final : public Behaviour<Rigidbody> {
  public:
    Rigidbody();
    // Copies the settings and velocities; the copy joins the world when enabled.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Throws std::invalid_argument unless the mass is positive and finite.
    void setMass(float mass);

    // World units per second; radians per second about world axes. Frozen
    // axes of a write are dropped. A kinematic body reads zero.
    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& angularVelocity);

    // Drag slows the body by a factor 1 / (1 + drag * step) each step.
    // Throw std::invalid_argument for negative values.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);

    // A kinematic body is not moved by physics: it keeps its place (and moves
    // only when its transform is set) while pushing dynamic bodies aside.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);

    // Shown between physics steps at a pose blended from the last two steps,
    // so that a fast body moves smoothly at any frame rate. Game code sees
    // the blended pose in update and lateUpdate, the true one in fixedUpdate.
    bool interpolate() const { return interpolate_; }
    void setInterpolate(bool interpolate);

    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);

    // In the object's own frame. Unless set, the volume-weighted centre of the
    // body's colliders.
    Vec3 centerOfMass() const;
    void setCenterOfMass(const Vec3& localPoint);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class physics_detail::WorldState;

    float mass_ = 1.0f;
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool interpolate_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool centerOfMassSet_ = false;
    Vec3 centerOfMass_{0.0f};
    std::unique_ptr<physics_detail::BodyBackend> backend_;
};

}  // namespace engine
