#pragma once
// Placement of a scene object: local position, rotation and scale relative to
// its parent, and the world placement derived from them. Every scene object
// has exactly one, as its first component.
//
// Conventions: y is up, z is forward, x is right (left-handed, as the
// highway is laid out). Euler angles are in degrees, each in 0..360, and are
// applied z first, then x, then y.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

class Transform;

// Something kept in step with a transform elsewhere (a collider in the
// physics world), told of each change as it happens so that it never has to
// look for one.
class TransformWatcher {
  public:
    // `moved` is the transform whose local placement or scale changed: the
    // watched one or one above it.
    virtual void placementChanged(const Transform& moved) = 0;
    // The watched transform or one above it has another parent.
    virtual void parentChanged() = 0;
    // The watched transform's object is on another layer.
    virtual void layerChanged() = 0;

  protected:
    ~TransformWatcher() = default;
};

// Rotation from Euler angles in degrees (z, then x, then y).
Quat quatFromEuler(const Vec3& degrees);
// Euler angles in degrees, each in 0..360, of a rotation.
Vec3 eulerFromQuat(const Quat& rotation);

class Transform final : public Behaviour<Transform> {
  public:
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    // World scale, ignoring any shear from rotated parents.
    Vec3 lossyScale() const;
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const;

    void translate(const Vec3& worldOffset) { setPosition(position() + worldOffset); }
    // Turn about the object's own axes by Euler angles in degrees.
    void rotate(const Vec3& degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    // Hierarchy; the object tree itself lives in SceneObject.
    Transform* parent() const;
    // Keeps the world placement when `keepWorld` is true, else the local one.
    // A null parent moves the object to the root of its scene.
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const;
    Transform& child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    Transform& root();
    // Descendant by name or by a path of names ("Body/Lights/Left"); active or not.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    // Increases whenever this transform's local placement changes; the world
    // placement changed since a stamp if this or any ancestor's stamp grew.
    std::uint64_t changeStamp() const { return changeStamp_; }
    std::uint64_t worldChangeStamp() const;

    // A watcher stays until removed; remove it before it goes.
    void addWatcher(TransformWatcher& watcher);
    void removeWatcher(TransformWatcher& watcher);
    int watchersAtOrBelow() const { return watching_.below; }
    // setPositionAndRotation without telling the watchers, for the one who
    // moves this transform and knows that none of them would act on it.
    void setPositionAndRotationUntold(const Vec3& p, const Quat& q);

  private:
    friend class SceneObject;
    void touched();
    void placeLocally(const Vec3& p, const Quat& q);  // world placement, in local terms
    static std::vector<std::unique_ptr<SceneObject>>& siblingsOf(SceneObject& object);
    // Every watcher at or below this transform.
    template <class Tell>
    void tellBelow(const Tell& tell) const;
    void countBelow(int watchers);  // here and in every ancestor

    // The watchers of this transform and how many there are at or below it,
    // so that a move reaches only the branches that have any. A copy starts
    // unwatched.
    struct Watching {
        Watching() = default;
        Watching(const Watching&) {}
        Watching& operator=(const Watching&) { return *this; }
        std::vector<TransformWatcher*> own;
        int below = 0;
    };

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint64_t changeStamp_ = 0;
    Watching watching_;
};

}  // namespace engine
