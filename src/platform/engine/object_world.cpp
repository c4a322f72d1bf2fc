/*
 * Drives the life of scene objects and their components, from cloning and awake through the frame
 * callbacks to destruction. Going live puts a component on the dispatch lists of the callbacks it
 * overrides and queues its start; the frame methods then call only started components. Leaving
 * live blanks its list entries, and flushDestroyed later closes the gaps and carries out queued
 * destruction. Game callbacks can change the very trees and lists being walked, so the walks use
 * indices, weak references and repeated checks. validate tests that lists and scenes still agree.
 */
#include "platform/engine/object_world.h"

#include <algorithm>

#include "platform/engine/assert.h"
#include "platform/engine/detail/callback_guard.h"
#include "platform/engine/detail/copy_context.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

namespace engine {

namespace {
bool isTransform(const Component& component) {
    return &component == &component.sceneObject().transform();
}
// Callback indices double as bit positions in the override mask: takes tests index 2 with 1 << 2 =
// 4, which has to be the lateUpdate bit.
static_assert(kOverridesFixedUpdate == 1u << 0 && kOverridesUpdate == 1u << 1 &&
              kOverridesLateUpdate == 1u << 2);
// Whether the component is on the dispatch list of frame callback `which`.
bool takes(const Component& component, std::size_t which) {
    return !isTransform(component) && component.overridesAny(1u << which);
}
}  // namespace

ObjectWorld::ObjectWorld(Scheduler& scheduler, SceneManager& scenes)
    : scheduler_(scheduler), scenes_(scenes) {}

// ---------------------------------------------------------------- frame

template <void (Component::*Callback)(), ObjectWorld::FrameCallback Which>
void ObjectWorld::dispatch(const char* name) {
    // Components enabled during this pass wait for the next one.
    const std::vector<Component*>& list = dispatch_[Which].components;
    // The count is fixed before the first callback: with three entries, a fourth added during the
    // pass is not reached. Indexing also stays valid when that addition reallocates the vector.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        // A null entry is a component that left since the last compaction. One that is enabled but
        // has not had its start yet is passed over too.
        if (component && component->started_)
            detail::guardCallback(*component, name, [&] { (component->*Callback)(); });
    }
}

void ObjectWorld::fixedUpdate() {
    dispatch<&Component::fixedUpdate, kFixedUpdate>("fixedUpdate");
}

void ObjectWorld::update() {
    dispatch<&Component::update, kUpdate>("update");
}

void ObjectWorld::lateUpdate() {
    dispatch<&Component::lateUpdate, kLateUpdate>("lateUpdate");
}

void ObjectWorld::runPendingStarts() {
    // A start may enable or create further components, which queue here in turn, so this repeats
    // until nothing is waiting.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Component* component = ref.get();
            // A component disabled before its start is dropped here and queued again by enterLive.
            // If it was switched off and on in between, it is queued twice, and started_ makes the
            // second entry harmless.
            if (!component || component->started_ || !component->enabledState_)
                continue;
            // Set before the call, so that a start which disables and re-enables its own component
            // does not queue it again.
            component->started_ = true;
            detail::guardCallback(*component, "start", [&] { component->start(); });
        }
    }
}

void ObjectWorld::flushDestroyed() {
    // onDisable and onDestroy may queue more destruction, so both queues are emptied until neither
    // refills. The entries are weak references: something queued twice, or already freed with its
    // parent, reads empty and is skipped.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            if (ref)
                destroyComponentNow(*ref);
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects) {
            if (ref)
                destroyObjectNow(*ref);
        }
    }
    for (std::size_t which = 0; which < kFrameCallbackCount; ++which) {
        DispatchList& list = dispatch_[which];
        if (list.holes == 0)
            continue;
        // Closes the gaps in order and renumbers: [A, null, C] becomes [A, C], and the slot of C
        // goes from 2 to 1. This must not happen while dispatch is walking the list, because its
        // count would then reach past the end.
        std::erase(list.components, nullptr);
        for (std::size_t i = 0; i < list.components.size(); ++i)
            list.components[i]->dispatchSlots_[which] = static_cast<int>(i);
        list.holes = 0;
    }
}

// ---------------------------------------------------------------- lifecycle

void ObjectWorld::enterLive(Component& component) {
    component.enabledState_ = true;
    ++Component::listenerChanges_;
    // Refreshed before the loop below, since takes reads this mask to choose the lists.
    component.callbacks_ = component.overriddenCallbacks();
    for (std::size_t which = 0; which < kFrameCallbackCount; ++which) {
        if (!takes(component, which))
            continue;
        std::vector<Component*>& list = dispatch_[which].components;
        // The slot is the index the entry is about to get, so leaveLive can find it without a
        // search.
        component.dispatchSlots_[which] = static_cast<int>(list.size());
        list.push_back(&component);
    }
    if (!isTransform(component) && !component.started_)
        pendingStarts_.emplace_back(&component);
    // Runs last, when the slots are filled in: if onEnable disables its own component, leaveLive
    // can undo the whole registration.
    detail::guardCallback(component, "onEnable", [&] { component.onEnable(); });
}

void ObjectWorld::leaveLive(Component& component) {
    // Lets callers use this on any component; one that is not live gets no second onDisable.
    if (!component.enabledState_)
        return;
    component.enabledState_ = false;
    ++Component::listenerChanges_;
    for (std::size_t which = 0; which < kFrameCallbackCount; ++which) {
        int& slot = component.dispatchSlots_[which];
        if (slot < 0)
            continue;
        DispatchList& list = dispatch_[which];
        // Blanked rather than erased, so the slots of other components stay right and a dispatch
        // pass under way neither skips nor repeats an entry.
        list.components[static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        ++list.holes;
    }
    detail::guardCallback(component, "onDisable", [&] { component.onDisable(); });
}

// Wakes and enables an object's components in order, then does the same for its active children,
// so a parent's callbacks come before those of its children. The object must already be live and
// active.
void ObjectWorld::activateTree(SceneObject& object) {
    // Callbacks below may free the object. This reference is tested first in each check, so that
    // the object is not touched once it is gone.
    Ref<SceneObject> alive(&object);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        // awake runs once, even for a disabled component; later activations go straight to
        // enabling.
        if (!component.awoken_) {
            component.awoken_ = true;
            detail::guardCallback(component, "awake", [&] { component.awake(); });
        }
        // awake may have deactivated or destroyed the object.
        if (!alive || !object.isLiveAndActive())
            return;
        // enabledState_ may be set already, for instance when awake switched the component off and
        // on, and entering twice would list it twice.
        if (component.enabled_ && !component.enabledState_)
            enterLive(component);
        if (!alive || !object.isLiveAndActive())
            return;
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        if (child.activeSelf_)
            activateTree(child);
        if (!alive || !object.isLiveAndActive())
            return;
    }
}

void ObjectWorld::deactivateTree(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        // Routines are stopped even for components that were not enabled. started_ and awoken_
        // stay set, so a later activation repeats neither awake nor start.
        leaveLive(component);
        scheduler_.stopRoutines(component);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        // A child that is switched off itself was not live through this object, so its subtree
        // needs nothing.
        if (child.activeSelf_)
            deactivateTree(child);
    }
}

void ObjectWorld::activateRoots(Scene& scene) {
    // Callbacks may add or remove roots, so the walk goes over a snapshot of weak references.
    // Roots added meanwhile are not visited here.
    std::vector<Ref<SceneObject>> roots;
    for (auto& root : scene.roots_)
        roots.emplace_back(root.get());
    for (auto& root : roots) {
        if (root && root->activeSelf_)
            activateTree(*root);
    }
}

// The caller must work out wasLive before it makes the change; only a real transition then runs
// callbacks.
void ObjectWorld::objectActiveChanged(SceneObject& object, bool wasLive) {
    const bool nowLive = object.isLiveAndActive();
    if (wasLive == nowLive)
        return;
    if (nowLive) {
        activateTree(object);
    } else {
        deactivateTree(object);
    }
}

void ObjectWorld::componentAttached(Component& component) {
    SceneObject& object = component.sceneObject();
    // On an object that is not live, awake is left to activateTree.
    if (!object.isLiveAndActive())
        return;
    component.awoken_ = true;
    detail::guardCallback(component, "awake", [&] { component.awake(); });
    // Checked afresh because awake may have deactivated the object or changed the component's
    // enabled flag, which can already have entered it through componentEnabledChanged.
    if (object.isLiveAndActive() && component.enabled_ && !component.enabledState_)
        enterLive(component);
}

void ObjectWorld::componentEnabledChanged(Component& component) {
    // Before awake, a change only alters enabled_, which activateTree or componentAttached reads
    // once awake has run.
    if (!component.sceneObject().isLiveAndActive() || !component.awoken_)
        return;
    if (component.enabled_ && !component.enabledState_) {
        enterLive(component);
    } else if (!component.enabled_ && component.enabledState_) {
        leaveLive(component);
    }
}

// ---------------------------------------------------------------- objects

SceneObject& ObjectWorld::createObject(std::string name) {
    return scenes_.creationScene().createObject(std::move(name));
}

// Clones the tree detached, then attaches it, places it, and only then activates it, so that awake
// sees the final parent, scene and pose. Only the top object's name gets the suffix.
SceneObject& ObjectWorld::instantiate(const SceneObject& original, Transform* parent,
                                      const Vec3* position, const Quat* rotation, bool keepWorld) {
    std::unique_ptr<SceneObject> owned;
    {
        // The context ends with this block, before any callback runs; otherwise references copied
        // by game code would be recorded as part of the clone.
        detail::CopyContext copy;
        owned = cloneObject(original, nullptr, copy);
        copy.remapReferences();
    }
    SceneObject& made = *owned;
    made.name_ = original.name_ + "(Clone)";
    const Transform& from = original.transform();
    const Vec3 worldPosition = position ? *position : from.position();
    const Quat worldRotation = rotation ? *rotation : from.rotation();

    if (parent) {
        SceneObject& parentObject = parent->sceneObject();
        made.parent_ = &parentObject;
        made.setSceneRecursive(parentObject.scene());
        parentObject.children_.push_back(std::move(owned));
    } else {
        scenes_.creationScene().adopt(std::move(owned));
    }
    if (!parent) {
        // A clone without a parent loses the scaling of the original's ancestors, so the
        // original's overall scale becomes its local one.
        made.transform().setLocalScale(from.lossyScale());
    }
    // Under a parent without keepWorld, the clone keeps its copied local pose, and a given
    // position or rotation has no effect.
    if (!parent || keepWorld) {
        made.transform().setPosition(worldPosition);
        made.transform().setRotation(worldRotation);
    }
    if (made.isLiveAndActive())
        activateTree(made);
    return made;
}

// Copies one object and, recursively, its children without running lifecycle callbacks. References
// still point at the originals until the caller has the whole tree and calls remapReferences,
// because a reference may lead to a part not cloned yet.
std::unique_ptr<SceneObject> ObjectWorld::cloneObject(const SceneObject& original,
                                                      SceneObject* parent,
                                                      detail::CopyContext& copy) {
    auto made = std::make_unique<SceneObject>(original.name_);
    made->activeSelf_ = original.activeSelf_;
    made->layer_ = original.layer_;
    made->static_ = original.static_;
    made->parent_ = parent;
    // Drops whatever the constructor added, so the component list matches the original's one for
    // one.
    made->components_.clear();
    made->components_.reserve(original.components_.size());
    for (const auto& component : original.components_) {
        auto copied = component->clone();
        copied->owner_ = made.get();
        copy.map(*component, *copied);
        made->components_.push_back(std::move(copied));
    }
    // Relies on the transform being the first component, which validateTree checks; the cast
    // itself tests nothing.
    made->transform_ = static_cast<Transform*>(made->components_.front().get());
    copy.map(original, *made);
    made->children_.reserve(original.children_.size());
    for (const auto& child : original.children_) {
        made->children_.push_back(cloneObject(*child, made.get(), copy));
    }
    return made;
}

void ObjectWorld::destroy(SceneObject& object) {
    // Only queued: the object stays live and usable until flushDestroyed.
    destroyObjects_.emplace_back(&object);
}

void ObjectWorld::destroy(Component& component) {
    destroyComponents_.emplace_back(&component);
}

void ObjectWorld::destroyImmediate(SceneObject& object) {
    // Frees the object before returning unless a callback already did, so the caller must not use
    // it afterwards.
    destroyObjectNow(object);
}

void ObjectWorld::destroyImmediate(Component& component) {
    destroyComponentNow(component);
}

void ObjectWorld::destroyAllIn(Scene& scene) {
    // Starts from the front again each time, since callbacks may add or remove roots. Roots
    // created by an onDestroy are destroyed too.
    while (!scene.roots_.empty())
        destroyObjectNow(*scene.roots_.front());
}

void ObjectWorld::callDestroy(SceneObject& object) {
    // Children get onDestroy before their parent's own components, the reverse of the order in
    // activateTree.
    for (auto& child : object.children_)
        callDestroy(*child);
    for (auto& component : object.components_) {
        scheduler_.stopRoutines(*component);
        scheduler_.cancelTimers(*component, nullptr);
        // A component that was never awake gets no onDestroy. Clearing the flag before the call
        // keeps a nested destruction from calling it again.
        if (component->awoken_) {
            component->awoken_ = false;
            detail::guardCallback(*component, "onDestroy", [&] { component->onDestroy(); });
        }
    }
}

// Runs onDisable over the live tree, then onDestroy, and only then frees the memory. After each
// round of callbacks the weak reference tells whether one of them already destroyed the object.
void ObjectWorld::destroyObjectNow(SceneObject& object) {
    Ref<SceneObject> alive(&object);
    if (object.isLiveAndActive())
        deactivateTree(object);
    if (!alive)
        return;
    callDestroy(object);
    if (!alive)
        return;
    // The parent owns its children through unique pointers, so erasing the entry frees the whole
    // subtree, and object must not be used after it.
    if (SceneObject* parent = object.parent_) {
        auto& siblings = parent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& c) { return c.get() == &object; });
        if (it != siblings.end())
            siblings.erase(it);
    } else if (object.scene_) {
        object.scene_->release(object);  // the returned owner frees the tree here
    }
}

void ObjectWorld::destroyComponentNow(Component& component) {
    // Refused because each object needs its transform as first component; it goes only with the
    // object.
    if (isTransform(component)) {
        log("A transform cannot be destroyed on its own: " + component.name());
        return;
    }
    leaveLive(component);
    scheduler_.stopRoutines(component);
    scheduler_.cancelTimers(component, nullptr);
    if (component.awoken_) {
        component.awoken_ = false;
        detail::guardCallback(component, "onDestroy", [&] { component.onDestroy(); });
    }
    auto& list = component.sceneObject().components_;
    // Looked up after the callbacks, because they may have added or removed components and shifted
    // positions. Erasing the entry frees the component.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        list.erase(it);
        ++Component::listenerChanges_;
    }
}

SceneObject* ObjectWorld::findObject(std::string_view name) const {
    // The first scene in search order with a match wins.
    for (Scene* scene : scenes_.searchOrder()) {
        if (auto* found = scene->find(name))
            return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------- invariants

void ObjectWorld::validateTree(const SceneObject& object, const Scene* scene,
                               const SceneObject* parent, EnabledCounts& enabledCount,
                               std::vector<std::string>& problems) const {
    const auto fail = [&](const auto& where, const char* what) {
        problems.push_back(detail::describe(where) + ": " + what);
    };
    if (object.scene_ != scene)
        fail(object, "not in the scene that holds it");
    if (object.parent_ != parent)
        fail(object, "its parent link does not match the object that holds it");
    if (object.components_.empty() || object.components_.front().get() != object.transform_)
        fail(object, "its first component is not its transform");
    const bool live = object.isLiveAndActive();
    for (const auto& component : object.components_) {
        if (&component->sceneObject() != &object)
            fail(*component, "owned by another object");
        const bool enabled = component->enabledState_;
        // Being marked enabled requires a live object, the component's own enabled flag and a
        // finished or running awake.
        if (enabled && (!live || !component->enabled_ || !component->awoken_))
            fail(*component, "marked enabled on an inactive object or before awake");
        for (std::size_t which = 0; which < kFrameCallbackCount; ++which) {
            const int slot = component->dispatchSlots_[which];
            if (!enabled || !takes(*component, which)) {
                // Slots outside a list must be negative, the value leaveLive stores; a leftover
                // index would make it blank another component's entry.
                if (slot >= 0)
                    fail(*component, "in a dispatch list it does not belong to");
                continue;
            }
            ++enabledCount[which];
            const std::vector<Component*>& list = dispatch_[which].components;
            const auto index = static_cast<std::size_t>(slot);
            // The negative test comes first, because a slot of -1 turns into a huge index when
            // cast.
            if (slot < 0 || index >= list.size() || list[index] != component.get())
                fail(*component, "enabled but missing from a dispatch list");
        }
    }
    for (const auto& child : object.children_)
        validateTree(*child, scene, &object, enabledCount, problems);
}

// Returns an empty list when the checks hold. It can run before flushDestroyed, as holes are
// allowed as long as they are counted.
std::vector<std::string> ObjectWorld::validate() const {
    std::vector<std::string> problems;
    EnabledCounts enabledCount{};
    for (const Scene* scene : scenes_.allScenes()) {
        for (const auto& root : scene->roots_)
            validateTree(*root, scene, nullptr, enabledCount, problems);
    }
    for (std::size_t which = 0; which < kFrameCallbackCount; ++which) {
        const DispatchList& list = dispatch_[which];
        const auto listed = static_cast<std::size_t>(
            std::count_if(list.components.begin(), list.components.end(),
                          [](const Component* c) { return c != nullptr; }));
        const std::size_t holes = list.components.size() - listed;
        // The tree walk finds components missing from a list; comparing totals finds entries too
        // many, such as a duplicate. For [A, null, B], listed is 2 and holes is 3 - 2 = 1, so the
        // scenes must have 2 enabled and the list must count 1 hole.
        if (listed != enabledCount[which] || holes != list.holes) {
            problems.push_back("dispatch list " + std::to_string(which) + " holds " +
                               std::to_string(listed) + " components and " + std::to_string(holes) +
                               " holes; the scenes have " + std::to_string(enabledCount[which]) +
                               " enabled for it and " + std::to_string(list.holes) +
                               " holes are counted");
        }
    }
    return problems;
}

}  // namespace engine
