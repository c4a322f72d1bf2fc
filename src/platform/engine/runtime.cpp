/*
 * Runs the frame loop, the life cycle of objects and components, routines, timers and scene loads.
 * A frame advances the clock, catches up on fixed steps, calls updates, timers, routines and late
 * updates, renders, and then settles queued destroys, stopped routines, cancelled timers and a
 * waiting load. Components join and leave one dispatch list through enterLive and leaveLive, which
 * leaves holes that the frame's end closes. Callbacks may create, disable or destroy nearly
 * anything, so the loops here work on indices, fixed counts, moved-out batches or weak references
 * and check again after a callback.
 */
#include "platform/engine/runtime.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/assert.h"
#include "platform/engine/copy_context.h"
#include "platform/engine/detail/callback_guard.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/resources.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace detail {
// The awaiters in routine.h have no engine at hand and ask here for the time a wait starts from;
// without an engine the time is 0.
double gameClock() {
    return Engine::exists() ? Engine::current().clock().time() : 0.0;
}
double unscaledClock() {
    return Engine::exists() ? Engine::current().clock().unscaledTime() : 0.0;
}
}  // namespace detail

namespace {
// One of the per-frame callbacks, named for the failure report.
template <void (Component::*Method)()>
struct Callback {
    const char* name;
    void operator()(Component& component) const { (component.*Method)(); }
};

// Compares addresses. The transform sits in the component list like the others but stays out of
// the dispatch list and cannot be destroyed alone.
bool isTransform(const Component& component) {
    return &component == &component.sceneObject().transform();
}

// A plain builder is a staged one that finishes in its first stage.
SceneBuild buildAtOnce(SceneBuilder builder, Scene& scene) {
    // The builder is a by-value parameter, so the coroutine frame keeps its own copy across
    // suspensions. The scene is a reference and must outlive the build.
    builder(scene);
    co_return;
}
}  // namespace

Engine::Engine() {
    // Checked before current_ is set, so a refused second engine leaves the first one in place.
    if (current_)
        throw std::logic_error("only one engine may exist at a time");
    current_ = this;
    // Unlike the two scenes below, this one is not marked live here; it holds the originals that
    // findTemplate looks up.
    templates_ = std::make_unique<Scene>("Templates", -1, Scene::Kind::Templates);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Persistent);
    persistent_->live_ = true;
    active_ = std::make_unique<Scene>("Untitled", -1, Scene::Kind::Level);
    active_->live_ = true;
}

Engine::~Engine() {
    // Everything goes as in a scene unload: onDisable, then onDestroy.
    for (Scene* scene : {active_.get(), persistent_.get(), templates_.get()}) {
        // Takes the front root anew each time, because destroyObjectNow removes it from the list
        // and its callbacks may remove others.
        while (!scene->roots_.empty())
            destroyObjectNow(*scene->roots_.front());
    }
    // A coroutine handle does not own its frame, so frames that are left must be destroyed by hand
    // before the list is cleared.
    for (auto& routine : routines_) {
        if (routine->handle)
            routine->handle.destroy();
    }
    routines_.clear();
    timers_.clear();
    pendingLoad_.reset();
    prefs_.reset();
    // Removed from the back, so a later subsystem goes while the earlier ones still exist.
    // current_ is cleared after this, so code that runs during the teardown can still reach the
    // engine.
    while (!subsystems_.empty())
        subsystems_.pop_back();
    current_ = nullptr;
}

Engine& Engine::current() {
    if (!current_)
        throw std::logic_error("no engine exists");
    return *current_;
}

bool Engine::exists() {
    return current_ != nullptr;
}

// ---------------------------------------------------------------- frame loop

void Engine::frame(float realSeconds) {
    // A negative step becomes 0 and a long stall is cut to the maximum. The cut value feeds the
    // unscaled clock too, so that clock can fall behind real time.
    const float unscaled = std::clamp(realSeconds, 0.0f, clock_.maximumDeltaTime_);
    ++clock_.frameCount_;
    clock_.unscaledDeltaTime_ = unscaled;
    clock_.unscaledTime_ += unscaled;
    // A time scale of 0.5 turns a 0.02 s frame into 0.01 s of game time; a scale of 0 stops the
    // game clock while the unscaled one goes on.
    clock_.deltaTime_ = unscaled * clock_.timeScale_;
    clock_.time_ += clock_.deltaTime_;

    for (std::size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->frameBegin();
    runPendingStarts();

    // Runs as many fixed steps as the game time has room for: from fixedTime_ 0 and a time of 2.5
    // steps it runs two and leaves half a step for the blend. The small tolerance keeps a rounding
    // error from delaying a step that is due.
    while (clock_.fixedTime_ + Clock::kFixedStep <= clock_.time_ + 1e-9) {
        clock_.fixedTime_ += Clock::kFixedStep;
        clock_.inFixedStep_ = true;
        for (std::size_t i = 0; i < subsystems_.size(); ++i)
            subsystems_[i]->physicsStepBegin();
        // Components enabled by an earlier step get their start before their first fixedUpdate.
        runPendingStarts();
        dispatch(Callback<&Component::fixedUpdate>{"fixedUpdate"});
        for (std::size_t i = 0; i < subsystems_.size(); ++i) {
            subsystems_[i]->physicsStep(Clock::kFixedStep);
        }
        clock_.inFixedStep_ = false;
    }
    // The share of a step not yet simulated, 0.5 in a frame that ends halfway between steps. The
    // tolerance above can make it slightly negative, hence the clamp.
    const float blend = static_cast<float>((clock_.time_ - clock_.fixedTime_) / Clock::kFixedStep);
    for (std::size_t i = 0; i < subsystems_.size(); ++i) {
        subsystems_[i]->physicsStepsDone(std::clamp(blend, 0.0f, 1.0f));
    }

    // Starts what the fixed steps enabled, so that start comes before the first update.
    runPendingStarts();
    dispatch(Callback<&Component::update>{"update"});
    fireTimers();
    resumeRoutines();
    mainThreadQueue_->drain();
    // Timers, routines and queued work may have enabled components; starting them here lets them
    // take part in this frame's lateUpdate.
    runPendingStarts();
    dispatch(Callback<&Component::lateUpdate>{"lateUpdate"});
    for (std::size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->frameRender();
    // Comes after rendering, so an object queued for destruction during the updates still exists
    // while this frame is drawn.
    endOfFrame();
#if CORVANE_CHECKS
    for (const std::string& problem : validate())
        CORVANE_ASSERT(false, static_cast<const SceneObject*>(nullptr), problem);
#endif
}

template <class Fn>
void Engine::dispatch(Fn&& call) {
    // Components enabled during this pass wait for the next one.
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read again on each turn: a component disabled earlier in this pass has left a null here
        // and is skipped. The index also stays good when a callback makes the list grow.
        Component* component = live_[i];
        if (component && component->started_)
            detail::guardCallback(*component, call.name, [&] { call(*component); });
    }
}

void Engine::runPendingStarts() {
    while (!pendingStarts_.empty()) {
        // Moves the batch out because a start may enable more components, which land in the
        // emptied list and are handled by the next turn of the outer loop.
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Component* component = ref.get();
            // A component disabled before its start is dropped here; started_ is still false, so
            // enterLive queues it again when it is next enabled.
            if (!component || component->started_ || !component->enabledState_)
                continue;
            // Set before the call, so a nested run of pending starts does not call start twice.
            component->started_ = true;
            detail::guardCallback(*component, "start", [&] { component->start(); });
        }
    }
}

void Engine::endOfFrame() {
    // onDisable and onDestroy may queue further destroys, so this repeats until both lists stay
    // empty. A target already gone by its turn gives an empty reference, which makes a double
    // request harmless.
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
    if (liveHoles_ > 0) {
        // Closes the holes: [A, null, C] becomes [A, C], and C's liveIndex_ changes from 2 to 1.
        // Without the new indices leaveLive would clear the wrong slot.
        std::erase(live_, nullptr);
        for (std::size_t i = 0; i < live_.size(); ++i)
            live_[i]->liveIndex_ = static_cast<int>(i);
        liveHoles_ = 0;
    }
    sweepRoutines();
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled || !t.owner; });
    // Loads come last, so destroys queued in the old scene have been carried out before it is
    // replaced.
    processLoads();
}

// ---------------------------------------------------------------- lifecycle

void Engine::enterLive(Component& component) {
    // Callers check that enabledState_ is false first; a second entry would list the component
    // twice and lose its earlier index.
    component.enabledState_ = true;
    if (!isTransform(component)) {
        component.liveIndex_ = static_cast<int>(live_.size());
        live_.push_back(&component);
        // Queued just when start has not run yet, so disabling and enabling again repeats onEnable
        // but not start.
        if (!component.started_)
            pendingStarts_.emplace_back(&component);
    }
    // Called after the bookkeeping, so a component that disables itself in onEnable is found and
    // removed properly by leaveLive.
    detail::guardCallback(component, "onEnable", [&] { component.onEnable(); });
}

void Engine::leaveLive(Component& component) {
    if (!component.enabledState_)
        return;
    // Cleared before onDisable runs, so a nested call for the same component returns at the check
    // above.
    component.enabledState_ = false;
    if (component.liveIndex_ >= 0) {
        // Leaves a hole instead of erasing, which keeps the other components' indices and a
        // running dispatch valid.
        live_[static_cast<std::size_t>(component.liveIndex_)] = nullptr;
        component.liveIndex_ = -1;
        ++liveHoles_;
    }
    detail::guardCallback(component, "onDisable", [&] { component.onDisable(); });
}

void Engine::activateTree(SceneObject& object) {
    // Turns empty when a callback destroys the object, so the checks below can stop before
    // touching freed memory.
    Ref<SceneObject> alive(&object);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        // awake runs on the first activation and is skipped on later ones, as awoken_ stays set
        // until the component is destroyed.
        if (!component.awoken_) {
            component.awoken_ = true;
            detail::guardCallback(component, "awake", [&] { component.awake(); });
        }
        // awake may have deactivated or destroyed the object.
        if (!alive || !object.isLiveAndActive())
            return;
        // awake may already have enabled the component through componentEnabledChanged; the state
        // check prevents a second entry.
        if (component.enabled_ && !component.enabledState_)
            enterLive(component);
        if (!alive || !object.isLiveAndActive())
            return;
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        // Children follow the object's own components, so a parent's awake and onEnable come
        // before those of its children. A child switched off itself keeps its whole subtree off.
        if (child.activeSelf_)
            activateTree(child);
        if (!alive || !object.isLiveAndActive())
            return;
    }
}

void Engine::deactivateTree(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        leaveLive(component);
        // Deactivating an object ends its routines; merely disabling a component goes through
        // componentEnabledChanged and leaves them running.
        stopRoutines(component);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        if (child.activeSelf_)
            deactivateTree(child);
    }
}

void Engine::objectActiveChanged(SceneObject& object, bool wasLive) {
    // The caller passes the state from before its change. Switching an object under an inactive
    // parent alters neither value, so no callbacks run.
    const bool nowLive = object.isLiveAndActive();
    if (wasLive == nowLive)
        return;
    if (nowLive) {
        activateTree(object);
    } else {
        deactivateTree(object);
    }
}

void Engine::componentAttached(Component& component) {
    SceneObject& object = component.sceneObject();
    // On an inactive object awake is put off until activateTree reaches the component.
    if (!object.isLiveAndActive())
        return;
    component.awoken_ = true;
    detail::guardCallback(component, "awake", [&] { component.awake(); });
    // awake may have disabled the component or deactivated its object, so both are checked again
    // before onEnable.
    if (object.isLiveAndActive() && component.enabled_ && !component.enabledState_)
        enterLive(component);
}

void Engine::componentEnabledChanged(Component& component) {
    // Before awake just the enabled_ flag changes; activateTree reads it later and decides then.
    if (!component.sceneObject().isLiveAndActive() || !component.awoken_)
        return;
    if (component.enabled_ && !component.enabledState_) {
        enterLive(component);
    } else if (!component.enabled_ && component.enabledState_) {
        leaveLive(component);
    }
}

// ---------------------------------------------------------------- objects

Scene& Engine::creationScene() {
    // building_ is set while a scene build is being stepped, so objects made by a builder land in
    // the new scene and not in the one still playing.
    return building_ ? *building_ : *active_;
}

SceneObject& Engine::createObject(std::string name) {
    return creationScene().createObject(std::move(name));
}

SceneObject& Engine::instantiate(const SceneObject& original) {
    return copyTree(original, nullptr, nullptr, nullptr, true);
}

SceneObject& Engine::instantiate(const SceneObject& original, const Vec3& position,
                                 const Quat& rotation) {
    return copyTree(original, nullptr, &position, &rotation, true);
}

SceneObject& Engine::instantiate(const SceneObject& original, Transform& parent,
                                 bool keepWorldPlacement) {
    return copyTree(original, &parent, nullptr, nullptr, keepWorldPlacement);
}

SceneObject& Engine::copyTree(const SceneObject& original, Transform* parent, const Vec3* position,
                              const Quat* rotation, bool keepWorld) {
    std::unique_ptr<SceneObject> owned;
    {
        detail::CopyContext copy;
        // The whole tree is copied before references are remapped, because a component may point
        // to one that is copied later. The context is gone before any callback of the copy runs.
        owned = cloneObject(original, nullptr, copy);
        copy.remapReferences();
    }
    SceneObject& made = *owned;
    // Just the top object is renamed: "Crate" becomes "Crate(Clone)" and its children keep their
    // names.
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
        creationScene().adopt(std::move(owned));
    }
    if (!parent) {
        // A copy without a parent loses the scale of the original's ancestors, so it takes the
        // original's lossyScale as its own.
        made.transform().setLocalScale(from.lossyScale());
    }
    // With a parent and keepWorld false this is skipped, and the copied local placement applies
    // under the new parent.
    if (!parent || keepWorld) {
        made.transform().setPosition(worldPosition);
        made.transform().setRotation(worldRotation);
    }
    // Activation comes last, so awake and onEnable see the final scene, parent and placement.
    if (made.isLiveAndActive())
        activateTree(made);
    return made;
}

std::unique_ptr<SceneObject> Engine::cloneObject(const SceneObject& original, SceneObject* parent,
                                                 detail::CopyContext& copy) {
    auto made = std::make_unique<SceneObject>(original.name_);
    made->activeSelf_ = original.activeSelf_;
    made->layer_ = original.layer_;
    made->static_ = original.static_;
    made->parent_ = parent;
    // Empties the list first, because the copied components include the transform, which must be
    // the front entry for the cast below.
    made->components_.clear();
    made->components_.reserve(original.components_.size());
    for (const auto& component : original.components_) {
        auto copied = component->clone();
        copied->owner_ = made.get();
        // Components and, further down, objects are both entered as original and copy, so
        // references to either kind can be remapped inside the copied tree.
        copy.map(*component, *copied);
        made->components_.push_back(std::move(copied));
    }
    made->transform_ = static_cast<Transform*>(made->components_.front().get());
    copy.map(original, *made);
    made->children_.reserve(original.children_.size());
    for (const auto& child : original.children_) {
        made->children_.push_back(cloneObject(*child, made.get(), copy));
    }
    return made;
}

void Engine::destroy(SceneObject& object) {
    // Just queues a reference; callbacks and freeing wait for endOfFrame, so the object stays
    // usable until then.
    destroyObjects_.emplace_back(&object);
}

void Engine::destroy(Component& component) {
    destroyComponents_.emplace_back(&component);
}

void Engine::destroyImmediate(SceneObject& object) {
    // Runs the callbacks and frees the object before returning, so references to it are dead
    // afterwards.
    destroyObjectNow(object);
}

void Engine::destroyImmediate(Component& component) {
    destroyComponentNow(component);
}

void Engine::callDestroy(SceneObject& object) {
    // Children come first, so onDestroy of a parent runs after that of its descendants.
    for (auto& child : object.children_)
        callDestroy(*child);
    for (auto& component : object.components_) {
        stopRoutines(*component);
        cancelTimers(*component, nullptr);
        // A component that was never awake gets no onDestroy. Clearing the flag before the call
        // keeps a nested destroy from calling it twice.
        if (component->awoken_) {
            component->awoken_ = false;
            detail::guardCallback(*component, "onDestroy", [&] { component->onDestroy(); });
        }
    }
}

void Engine::destroyObjectNow(SceneObject& object) {
    Ref<SceneObject> alive(&object);
    // onDisable runs over the whole active tree before the first onDestroy, while the objects
    // still exist. After both passes the weak reference tells whether a callback has already
    // destroyed this object.
    if (object.isLiveAndActive())
        deactivateTree(object);
    if (!alive)
        return;
    callDestroy(object);
    if (!alive)
        return;
    if (SceneObject* parent = object.parent_) {
        auto& siblings = parent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& c) { return c.get() == &object; });
        // Erasing the owning pointer frees the object together with its children.
        if (it != siblings.end())
            siblings.erase(it);
    } else if (object.scene_) {
        object.scene_->release(object);  // the returned owner frees the tree here
    }
}

void Engine::destroyComponentNow(Component& component) {
    if (isTransform(component)) {
        log("A transform cannot be destroyed on its own: " + component.name());
        return;
    }
    leaveLive(component);
    stopRoutines(component);
    cancelTimers(component, nullptr);
    if (component.awoken_) {
        component.awoken_ = false;
        detail::guardCallback(component, "onDestroy", [&] { component.onDestroy(); });
    }
    auto& list = component.sceneObject().components_;
    // Searched after the callbacks, because onDestroy may have changed the list.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != list.end())
        list.erase(it);
}

void Engine::dontDestroyOnLoad(SceneObject& object) {
    // The whole tree moves: a call on a child carries its root and siblings along.
    SceneObject& root = object.transform().root().sceneObject();
    Scene* from = root.scene();
    if (!from || from == persistent_.get() || from->kind() == Scene::Kind::Templates)
        return;
    persistent_->adopt(from->release(root));
}

std::vector<Scene*> Engine::searchOrder() const {
    // The active scene comes first, so its object wins when both hold the same name. A scene still
    // being built is not searched.
    return {active_.get(), persistent_.get()};
}

SceneObject* Engine::findObject(std::string_view name) const {
    for (Scene* scene : searchOrder()) {
        if (auto* found = scene->find(name))
            return found;
    }
    return nullptr;
}

SceneObject* Engine::findTemplate(std::string_view name) const {
    return templates_->find(name, true);
}

std::vector<std::string> Engine::validate() const {
    std::vector<std::string> problems;
    const auto fail = [&](const auto& where, const std::string& what) {
        problems.push_back(detail::describe(where) + ": " + what);
    };
    std::size_t enabledCount = 0;
    // Takes itself as a parameter because a lambda cannot name itself; the scene and parent passed
    // down are what each object's own links must match.
    const auto checkTree = [&](const auto& self, const SceneObject& object, const Scene* scene,
                               const SceneObject* parent) -> void {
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
            if (!component->enabledState_) {
                if (component->liveIndex_ >= 0)
                    fail(*component, "disabled but in the dispatch list");
                continue;
            }
            if (!live || !component->enabled_ || !component->awoken_)
                fail(*component, "marked enabled on an inactive object or before awake");
            // Transforms get onEnable but are not dispatched, so counting them would upset the
            // comparison with the list.
            if (isTransform(*component))
                continue;
            ++enabledCount;
            const auto index = static_cast<std::size_t>(component->liveIndex_);
            if (component->liveIndex_ < 0 || index >= live_.size() ||
                live_[index] != component.get())
                fail(*component, "enabled but missing from the dispatch list");
        }
        for (const auto& child : object.children_)
            self(self, *child, scene, &object);
    };
    for (const Scene* scene : {active_.get(), persistent_.get(), templates_.get()}) {
        for (const auto& root : scene->roots_)
            checkTree(checkTree, *root, scene, nullptr);
    }
    // A partly built scene must hold the same rules between its stages.
    if (pendingLoad_ && pendingLoad_->scene) {
        for (const auto& root : pendingLoad_->scene->roots_)
            checkTree(checkTree, *root, pendingLoad_->scene.get(), nullptr);
    }
    const auto listed = static_cast<std::size_t>(
        std::count_if(live_.begin(), live_.end(), [](const Component* c) { return c != nullptr; }));
    // Catches entries that no scene object accounts for. The list [A, null, C] has 2 components
    // and 1 hole, so 2 enabled components and a hole count of 1 must match.
    if (listed != enabledCount || live_.size() - listed != liveHoles_) {
        problems.push_back("the dispatch list holds " + std::to_string(listed) +
                           " components and " + std::to_string(live_.size() - listed) +
                           " holes; the scenes have " + std::to_string(enabledCount) +
                           " enabled and " + std::to_string(liveHoles_) + " holes are counted");
    }
    return problems;
}

// ---------------------------------------------------------------- routines

RoutineId Engine::startRoutine(Component& owner, Routine routine) {
    // When refused, the routine's frame is destroyed along with the parameter. Ids start at 1, so
    // 0 can stand for "not started".
    if (!owner.sceneObject().isLiveAndActive()) {
        log("Routine not started: " + owner.name() + " is inactive");
        return 0;
    }
    Routine::Handle handle = routine.release();
    if (!handle)
        return 0;
    auto running = std::make_unique<RunningRoutine>();
    running->id = ++lastRoutineId_;
    running->owner = Ref<Component>(&owner);
    // The plain address serves for comparison alone and still matches when the weak reference has
    // become empty.
    running->ownerKey = &owner;
    running->handle = handle;
    running->suspendedFrame = frameNumber();
    // Refers to the heap object, not the list slot, so it stays valid if the routine starts others
    // and the list reallocates.
    RunningRoutine& started = *running;
    routines_.push_back(std::move(running));
    resumeRoutine(started);
    return started.id;
}

void Engine::resumeRoutine(RunningRoutine& routine) {
    // While this is set, stopRoutine just marks the routine, because the frame of an executing
    // coroutine must not be destroyed.
    routine.running = true;
    routine.handle.resume();
    routine.running = false;
    routine.suspendedFrame = frameNumber();
    // Takes the stored exception out of the promise, so it is reported once.
    if (auto failure = std::exchange(routine.handle.promise().failure, nullptr)) {
        if (Component* owner = routine.owner.get())
            detail::reportCallbackFailure(*owner, "A routine", failure);
        else
            log("A routine failed after its component was destroyed");
    }
    // A finished routine rests at its final suspension; marking it stopped lets sweepRoutines
    // destroy the frame.
    if (routine.handle.done())
        routine.stopped = true;
}

void Engine::resumeRoutines() {
    // Routines started during this pass have already run to their first suspension and wait for
    // the next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningRoutine& routine = *routines_[i];
        // Must come before the promise is read: a stopped routine may have an empty handle.
        if (routine.stopped || routine.running)
            continue;
        if (!routine.owner) {
            routine.stopped = true;
            continue;
        }
        // A routine suspended in frame 10 resumes in frame 11 at the earliest, even after a wait
        // of 0 seconds.
        if (frameNumber() <= routine.suspendedFrame)
            continue;
        const auto& promise = routine.handle.promise();
        bool ready = true;
        switch (promise.waitKind) {
            case Routine::WaitKind::NextFrame:
                break;
            case Routine::WaitKind::GameTime:
                ready = clock_.time_ >= promise.resumeAt;
                break;
            case Routine::WaitKind::UnscaledTime:
                ready = clock_.unscaledTime_ >= promise.resumeAt;
                break;
            case Routine::WaitKind::Condition:
                // An empty condition counts as fulfilled, so it cannot hold the routine forever.
                ready = !promise.condition || promise.condition();
                break;
        }
        if (ready)
            resumeRoutine(routine);
    }
}

void Engine::sweepRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& routine) {
        if (!routine->stopped || routine->running)
            return false;
        // stopRoutine may have destroyed the frame and emptied the handle already; this covers
        // routines that finished, lost their owner or stopped themselves.
        if (routine->handle)
            routine->handle.destroy();
        return true;
    });
}

void Engine::stopRoutine(RoutineId id) {
    for (auto& routine : routines_) {
        if (routine->id != id || routine->stopped)
            continue;
        routine->stopped = true;
        // A routine that stops itself is destroyed once it has suspended.
        if (!routine->running) {
            // Destroying the frame runs the destructors of the routine's locals at once. The
            // emptied handle keeps sweepRoutines from destroying it again, and the entry stays so
            // that loops over the list keep their indices.
            routine->handle.destroy();
            routine->handle = {};
        }
    }
}

void Engine::stopRoutines(const Component& owner) {
    for (auto& routine : routines_) {
        if (routine->ownerKey == &owner && !routine->stopped)
            stopRoutine(routine->id);
    }
}

// ---------------------------------------------------------------- timers

void Engine::addTimer(Component& owner, const std::string& name, float firstDelay, float interval) {
    // Due times are on the game clock, so a time scale of 0 holds timers back.
    timers_.push_back({Ref<Component>(&owner), &owner, name, clock_.time_ + firstDelay, interval});
}

void Engine::cancelTimers(const Component& owner, const std::string* name) {
    for (auto& timer : timers_) {
        // A null name matches all timers of the owner. They are just marked here and erased at the
        // end of the frame, which keeps the indices in fireTimers valid.
        if (timer.ownerKey == &owner && (!name || timer.name == *name))
            timer.cancelled = true;
    }
}

bool Engine::hasTimer(const Component& owner, const std::string& name) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.ownerKey == &owner && t.name == name && !t.cancelled && t.owner;
    });
}

void Engine::fireTimers() {
    // Timers added by a handler are left for the next frame, even with no delay.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = timers_[i];
        if (timer.cancelled || clock_.time_ < timer.dueAt)
            continue;
        Component* owner = timer.owner.get();
        if (!owner) {
            timer.cancelled = true;
            continue;
        }
        if (timer.interval > 0.0f) {
            // Counts on from the due time, not from now, so delays do not add up: due at 1.0 with
            // an interval of 0.5 and fired at 1.1, it is next due at 1.5. It fires at most once a
            // frame, and a late timer catches up over the following frames.
            timer.dueAt += timer.interval;
        } else {
            timer.cancelled = true;
        }
        // A pooled, inactive object keeps its schedule but is not called.
        if (!owner->sceneObject().isLiveAndActive())
            continue;
        const std::string name = timer.name;  // the handler may add timers
        if (!owner->receiveMessage(name, {})) {
            log("Timer '" + name + "' has no handler on " + owner->name());
        }
    }
}

// ---------------------------------------------------------------- scenes

int Engine::addScene(std::string name, SceneBuilder builder) {
    return addStagedScene(std::move(name), [builder = std::move(builder)](Scene& scene) {
        return buildAtOnce(builder, scene);
    });
}

int Engine::addStagedScene(std::string name, StagedSceneBuilder builder) {
    buildList_.push_back({std::move(name), std::move(builder)});
    // The position in the list is the build index used by the load calls.
    return static_cast<int>(buildList_.size()) - 1;
}

int Engine::sceneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        // With duplicate names the scene added first is found.
        if (buildList_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool Engine::queueLoad(int buildIndex, std::shared_ptr<SceneLoad> progress) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log("Scene " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    if (progress)
        progress->sceneName_ = buildList_[static_cast<std::size_t>(buildIndex)].name;
    // A later request replaces the waiting one and drops its scene if that was partly built.
    pendingLoad_.reset();
    pendingLoad_.emplace(PendingLoad{buildIndex, std::move(progress), nullptr, std::nullopt});
    return true;
}

void Engine::loadScene(int buildIndex) {
    queueLoad(buildIndex, nullptr);
}

void Engine::loadScene(const std::string& name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        log("Scene '" + name + "' is not in the build list");
        return;
    }
    loadScene(index);
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(int buildIndex) {
    auto progress = std::make_shared<SceneLoad>();
    // A refused load is marked done at once, so code waiting on it does not wait forever.
    if (!queueLoad(buildIndex, progress))
        progress->done_ = true;
    return progress;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
    const int index = sceneIndex(name);
    if (index < 0)
        log("Scene '" + name + "' is not in the build list");
    // An unknown name passes -1 on, which queueLoad refuses, so the caller still gets a progress
    // object that is done.
    return loadSceneAsync(index);
}

void Engine::loadSceneNow(int buildIndex) {
    if (queueLoad(buildIndex, nullptr))
        processLoads();
}

void Engine::processLoads() {
    if (!pendingLoad_)
        return;
    PendingLoad& load = *pendingLoad_;
    const ListedScene& listed = buildList_[static_cast<std::size_t>(load.buildIndex)];
    // Built on the first call; later calls go on stepping the same build, which keeps a reference
    // to this scene.
    if (!load.scene) {
        load.scene = std::make_unique<Scene>(listed.name, load.buildIndex, Scene::Kind::Level);
        load.build.emplace(listed.builder(*load.scene));
    }
    // Directs createObject to the new scene during the step. It is cleared on the paths below, so
    // gameplay between stages creates in the active scene again.
    building_ = load.scene.get();
    try {
        bool more = load.build->step();
        // A plain load builds everything now; a background one a stage a frame.
        while (more && !load.progress)
            more = load.build->step();
        building_ = nullptr;
        // The loop above leaves stages over just for a load with progress, so the pointer is set
        // here.
        if (more) {
            load.progress->progress_ = std::clamp(load.build->progress(), 0.0f, 1.0f);
            return;
        }
    } catch (const std::exception& error) {
        // A failed build is dropped and the current scene stays active.
        building_ = nullptr;
        log("Scene '" + listed.name + "' failed to build: " + error.what());
        if (load.progress)
            load.progress->done_ = true;
        pendingLoad_.reset();
        return;
    }
    // Moved out and cleared before the switch, because callbacks during it may queue another load,
    // which a later reset would erase.
    auto scene = std::move(load.scene);
    auto progress = std::move(load.progress);
    pendingLoad_.reset();
    switchToScene(std::move(scene));
    if (progress) {
        progress->progress_ = 1.0f;
        // Set after the switch, so whoever waits for done finds the new scene active.
        progress->done_ = true;
    }
}

void Engine::switchToScene(std::unique_ptr<Scene> scene) {
    std::unique_ptr<Scene> old = std::move(active_);
    // Replaced before the old objects are destroyed, so anything their callbacks create goes into
    // the new scene.
    active_ = std::move(scene);
    while (!old->roots_.empty())
        destroyObjectNow(*old->roots_.front());
    old.reset();

    // Marked live once the old scene is gone, so the new scene's awake calls come after the old
    // one's onDestroy calls.
    active_->live_ = true;
    clock_.sceneLoadTime_ = clock_.time_;
    // Weak references taken up front, because awake may add roots to the list or destroy ones not
    // yet reached.
    std::vector<Ref<SceneObject>> roots;
    for (auto& root : active_->roots_)
        roots.emplace_back(root.get());
    for (auto& root : roots) {
        if (root && root->activeSelf_)
            activateTree(*root);
    }
    // Listeners run after awake and onEnable of the new objects, but start waits for the next
    // runPendingStarts.
    sceneLoaded_.raise(*active_);
}

// ---------------------------------------------------------------- services

void Engine::setPreferencesPath(std::filesystem::path path) {
    prefsPath_ = std::move(path);
}

PreferenceStore& Engine::prefs() {
    // Created on first use, so setPreferencesPath has an effect just before that.
    if (!prefs_) {
        prefs_ = std::make_unique<PreferenceStore>(
            prefsPath_.empty() ? PreferenceStore::defaultPath() : prefsPath_);
    }
    return *prefs_;
}

Resources& Engine::resources() {
    if (!resources_)
        resources_ = std::make_unique<Resources>();
    return *resources_;
}

void Engine::quit(int exitCode) {
    // Just recorded: the loop that drives the frames has to look at it, and the last call decides
    // the exit code.
    quitRequested_ = true;
    exitCode_ = exitCode;
}

}  // namespace engine
