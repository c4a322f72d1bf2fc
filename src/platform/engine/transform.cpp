/*
 * Stores placement relative to the parent and works out world placement on demand by walking up
 * the parents, so no world value is cached here. World setters convert into the parent's terms
 * before they store. A change normally ends in touched(), which takes a new stamp and tells the
 * watchers at or below this transform. Each `below` count must equal the watchers in its branch,
 * so adding, removing and reparenting all adjust the ancestors' counts. Reparenting also hands the
 * owning pointer from one child or root list to another.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace engine {

namespace {
// Shared by every transform, so stamps of different transforms can be compared; worldChangeStamp
// relies on that.
std::uint64_t lastChangeStamp = 0;

// fmod keeps the sign of its input: 725 gives 5, while -90 stays -90 and becomes 270.
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
}  // namespace

Quat quatFromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    // The rightmost factor turns a vector first, so qz stands last.
    return glm::normalize(qy * qx * qz);
}

Vec3 eulerFromQuat(const Quat& rotation) {
    // R = Ry * Rx * Rz; m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the sine slightly past 1, and asin would then return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.99999f) {
        // Both arguments carry the factor cos x, which is positive here, so it cancels out of the
        // angle.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: put the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // At this pole y and z turn about the same line, so only their combination can be
        // recovered.
        z = 0.0f;
    }
    return Vec3(wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
                wrapDegrees(glm::degrees(z)));
}

// The stamp grows before the watchers are told, so one that reads it during the call sees the new
// value.
void Transform::touched() {
    changeStamp_ = ++lastChangeStamp;
    if (watching_.below > 0)
        tellBelow([this](TransformWatcher& w) { w.placementChanged(*this); });
}

// Goes only into branches whose count is above 0, and stops early when all counted watchers are
// its own. `tell` must not add or remove watchers on the transforms being walked, because the loop
// iterates over `own` directly.
template <class Tell>
void Transform::tellBelow(const Tell& tell) const {
    for (TransformWatcher* watcher : watching_.own)
        tell(*watcher);
    if (watching_.below == static_cast<int>(watching_.own.size()))
        return;
    for (const auto& child : sceneObject().children()) {
        if (child->transform().watching_.below > 0)
            child->transform().tellBelow(tell);
    }
}

// Walks the parent links as they are now, so a reparent must subtract before unlinking and add
// after linking.
void Transform::countBelow(int watchers) {
    for (Transform* t = this; t; t = t->parent())
        t->watching_.below += watchers;
}

void Transform::addWatcher(TransformWatcher& watcher) {
    watching_.own.push_back(&watcher);
    countBelow(1);
}

// An unknown watcher changes no count. One added twice is listed and counted twice, and needs two
// removals.
void Transform::removeWatcher(TransformWatcher& watcher) {
    auto& own = watching_.own;
    const auto it = std::find(own.begin(), own.end(), &watcher);
    if (it == own.end())
        return;
    own.erase(it);
    countBelow(-1);
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touched();
}

void Transform::setLocalRotation(const Quat& q) {
    // Keeps the quaternion at unit length, which rounding in long chains of products would
    // otherwise erode.
    localRotation_ = glm::normalize(q);
    touched();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    touched();
}

Transform* Transform::parent() const {
    SceneObject* p = sceneObject().parent();
    return p ? &p->transform() : nullptr;
}

// Read right to left: a point is scaled, turned, moved, then passed to the parent's matrix.
Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

// Needs non-zero scales here and in every ancestor, or the matrix has no inverse.
Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

// The local position is in the parent's space, so the parent's matrix applies, not this
// transform's own.
Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

// World is parent times local, so the parent's inverse goes on the left.
void Transform::setRotation(const Quat& world) {
    const Transform* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    // One change, not two, for the watchers.
    placeLocally(p, q);
    touched();
}

void Transform::setPositionAndRotationUntold(const Vec3& p, const Quat& q) {
    placeLocally(p, q);
    // Watchers hear nothing, but code that compares stamps still notices the move.
    changeStamp_ = ++lastChangeStamp;
}

// Neither stamps nor tells; each caller does its own part of that afterwards.
void Transform::placeLocally(const Vec3& p, const Quat& q) {
    const Transform* parent = this->parent();
    localPosition_ = parent ? parent->inverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->rotation()) * q : q);
}

// Multiplies axis by axis: a parent scale of 2 and a local 3 give 6.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

// Uses rotation alone, so scale and position do not alter the vector's length.
Vec3 Transform::inverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 direction = worldTarget - position();
    // A target this close gives no direction to normalise, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f)
        return;
    setRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

// Does nothing when the parent is already the requested one. The order below matters: read the old
// world state, take the watchers off the old ancestors, move ownership, link, add the watchers to
// the new ancestors, then restore placement and notify.
void Transform::setParent(Transform* newParent, bool keepWorld) {
    SceneObject& self = sceneObject();
    SceneObject* target = newParent ? &newParent->sceneObject() : nullptr;
    if (target == self.parent())
        return;
    // A parent at or below this transform would close a loop, and walks up the parents would never
    // end.
    if (newParent && (newParent == this || newParent->isChildOf(*this))) {
        log("Cannot parent " + self.name() + " below itself");
        return;
    }
    // These derive from the current parent, so they must be read before the link changes.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = self.isLiveAndActive();
    const int watchers = watching_.below;
    if (watchers > 0 && self.parent())
        self.parent()->transform().countBelow(-watchers);

    // Holds the object while it is in neither list; erasing its slot without this move would
    // destroy it.
    std::unique_ptr<SceneObject> owned;
    if (SceneObject* oldParent = self.parent()) {
        auto& siblings = oldParent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& c) { return c.get() == &self; });
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = self.scene()->release(self);
    }
    self.parent_ = target;
    if (target) {
        target->children_.push_back(std::move(owned));
        if (target->scene() != self.scene())
            self.setSceneRecursive(target->scene());
    } else {
        // With no new parent the object becomes a root of the scene it is already in.
        self.scene()->adopt(std::move(owned));
    }
    if (watchers > 0 && newParent)
        newParent->countBelow(watchers);

    // Position and rotation are converted through the new parent. Scale is divided by the
    // parent's: world 6 under a parent of 2 becomes local 3.
    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1.0f);
        setLocalScale(worldScale / parentScale);
    } else {
        // The local values are unchanged, but the world placement now follows another parent.
        touched();
    }
    if (watching_.below > 0)
        tellBelow([](TransformWatcher& w) { w.parentChanged(); });
    if (Engine::exists())
        Engine::current().objectActiveChanged(self, wasActive);
}

int Transform::childCount() const {
    return static_cast<int>(sceneObject().children().size());
}

// An index out of range throws; a negative one turns into a huge unsigned value and throws too.
Transform& Transform::child(int index) const {
    return sceneObject().children().at(static_cast<std::size_t>(index))->transform();
}

std::vector<std::unique_ptr<SceneObject>>& Transform::siblingsOf(SceneObject& object) {
    return object.parent_ ? object.parent_->children_ : object.scene_->roots_;
}

int Transform::siblingIndex() const {
    auto& siblings = siblingsOf(sceneObject());
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &sceneObject())
            return static_cast<int>(i);
    }
    return 0;
}

// `to` is the index after removal: moving A to 2 in A, B, C leaves B, C, then gives B, C, A.
// Clamping lets setAsLastSibling pass a huge index.
void Transform::setSiblingIndex(int index) {
    auto& siblings = siblingsOf(sceneObject());
    const int from = siblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to)
        return;
    auto moving = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(moving));
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return *t;
}

// Each name is matched against direct children only. If the first child of that name lacks the
// rest of the path, later ones with the same name are tried.
Transform* Transform::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : sceneObject().children()) {
        if (child->name() != head)
            continue;
        if (slash == std::string_view::npos)
            return &child->transform();
        if (Transform* found = child->transform().find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

// With an own stamp of 5 and a parent's of 9 the result is 9; any later change in the chain gives
// a higher one.
std::uint64_t Transform::worldChangeStamp() const {
    std::uint64_t stamp = changeStamp_;
    for (const Transform* p = parent(); p; p = p->parent())
        stamp = std::max(stamp, p->changeStamp_);
    return stamp;
}

}  // namespace engine
