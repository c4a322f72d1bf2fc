#pragma once
// The engine: one per process (tests make and drop one per case). A small
// owner of named services: the clocks and the random source, the scheduler
// (routines, timers, the main-thread queue), the scene manager (build list,
// loads, templates, the persistent set), the object world (live objects,
// dispatch, activation, copies, destruction, finding), the subsystems
// (physics, rendering, audio, input) and the preference store and resources.
//
// One frame, as frame() runs it:
//   subsystems' frameBegin (input) → pending starts →
//   0..n physics steps of 0.02 s game time, each: fixedUpdate → subsystems'
//   physicsStep (simulation, then contact and trigger callbacks) →
//   update → due timers → routines resume → lateUpdate →
//   subsystems' frameRender → end of frame: destroyed objects go, a pending
//   scene load replaces the scene.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "platform/engine/object_world.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/time.h"

namespace engine {

class PreferenceStore;
class Resources;

// A platform service driven by the frame loop. Created on first use through
// Engine::subsystem<T>(); destroyed after the scenes, in reverse order.
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    virtual void frameBegin() {}
    // Before the fixedUpdate calls of each physics step.
    virtual void physicsStepBegin() {}
    // After every component's fixedUpdate of one physics step.
    virtual void physicsStep(float /*seconds*/) {}
    // Once a frame after its physics steps (none or more), before update;
    // `blend` is how far game time has run past the last step, in steps 0..1.
    virtual void physicsStepsDone(float /*blend*/) {}
    // After lateUpdate: draw, mix, present.
    virtual void frameRender() {}
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;

    // The engine of this process; there must be one.
    static Engine& current();
    static bool exists();

    Clock& clock() { return clock_; }
    Random& random() { return random_; }

    // Its services.
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    ObjectWorld& world() { return world_; }

    // Runs one frame that took `realSeconds` of real time.
    void frame(float realSeconds);

    // ---- scenes (see SceneManager)
    int addScene(std::string name, SceneBuilder builder) {
        return scenes_.addScene(std::move(name), std::move(builder));
    }
    int addStagedScene(std::string name, StagedSceneBuilder builder) {
        return scenes_.addStagedScene(std::move(name), std::move(builder));
    }
    int sceneCount() const { return scenes_.sceneCount(); }
    int sceneIndex(const std::string& name) const { return scenes_.sceneIndex(name); }
    const std::string& sceneName(int buildIndex) const { return scenes_.sceneName(buildIndex); }
    void loadScene(int buildIndex) { scenes_.loadScene(buildIndex); }
    void loadScene(const std::string& name) { scenes_.loadScene(name); }
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex) {
        return scenes_.loadSceneAsync(buildIndex);
    }
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name) {
        return scenes_.loadSceneAsync(name);
    }
    void loadSceneNow(int buildIndex) { scenes_.loadSceneNow(buildIndex); }
    void setSceneSwitchFadeSeconds(float seconds) { scenes_.setSwitchFadeSeconds(seconds); }
    float sceneSwitchFade() const { return scenes_.switchFade(); }
    Scene& activeScene() { return scenes_.activeScene(); }
    Scene& persistentObjects() { return scenes_.persistentObjects(); }
    Event<Scene&>& sceneLoaded() { return scenes_.sceneLoaded(); }
    void dontDestroyOnLoad(SceneObject& object) { scenes_.dontDestroyOnLoad(object); }
    // Templates: object trees kept outside every scene, never live.
    Scene& templates() { return scenes_.templates(); }
    SceneObject* findTemplate(std::string_view name) const { return scenes_.findTemplate(name); }

    // ---- objects (see ObjectWorld)
    // A new object at the root of the active scene (of the scene being built,
    // during a build).
    SceneObject& createObject(std::string name) { return world_.createObject(std::move(name)); }
    // Deep copies. The copy keeps the original's placement unless given one,
    // and is named "<original>(Clone)". A parent puts the copy below it.
    SceneObject& instantiate(const SceneObject& original) {
        return world_.instantiate(original, nullptr, nullptr, nullptr, true);
    }
    SceneObject& instantiate(const SceneObject& original, const Vec3& position,
                             const Quat& rotation) {
        return world_.instantiate(original, nullptr, &position, &rotation, true);
    }
    SceneObject& instantiate(const SceneObject& original, Transform& parent,
                             bool keepWorldPlacement = false) {
        return world_.instantiate(original, &parent, nullptr, nullptr, keepWorldPlacement);
    }
    // Destroyed at the end of this frame (objects: with everything below).
    void destroy(SceneObject& object) { world_.destroy(object); }
    void destroy(Component& component) { world_.destroy(component); }
    void destroyImmediate(SceneObject& object) { world_.destroyImmediate(object); }
    void destroyImmediate(Component& component) { world_.destroyImmediate(component); }

    // ---- finding (active objects of the active scene and the persistent set)
    SceneObject* findObject(std::string_view name) const { return world_.findObject(name); }
    template <class T>
    T* findObjectOfType() const {
        return world_.findObjectOfType<T>();
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        return world_.findObjectsOfType<T>();
    }

    // ---- subsystems and services
    template <class T>
    T& subsystem() {
        if (T* found = findSubsystem<T>())
            return *found;
        subsystems_.push_back(std::make_unique<T>());
        const std::size_t slot = typeSlot<T>();
        if (slot >= subsystemsBySlot_.size())
            subsystemsBySlot_.resize(slot + 1, nullptr);
        subsystemsBySlot_[slot] = subsystems_.back().get();
        return static_cast<T&>(*subsystems_.back());
    }
    template <class T>
    T* findSubsystem() const {
        const std::size_t slot = typeSlot<T>();
        return slot < subsystemsBySlot_.size() ? static_cast<T*>(subsystemsBySlot_[slot]) : nullptr;
    }
    // Process-wide state kept by the engine (the screen, quality levels, the
    // listener's volume, settings records...): made on first use, gone with
    // the engine, so a new engine starts clean. T must be default-constructible.
    template <class T>
    T& service() {
        const std::size_t slot = typeSlot<T>();
        if (slot >= services_.size())
            services_.resize(slot + 1);
        if (!services_[slot]) {
            services_[slot] = std::make_shared<T>();
            serviceOrder_.push_back(slot);
        }
        return *static_cast<T*>(services_[slot].get());
    }

    // Where the preference store lives; set before the first prefs() call.
    void setPreferencesPath(std::filesystem::path path);
    PreferenceStore& prefs();
    // Where the assets are; set before the first resources() call (default:
    // see Resources()).
    void setResourcesRoot(std::filesystem::path root);
    Resources& resources();

    // Work from other threads runs on the main thread each frame, after the
    // timed routines (see Scheduler).
    const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const {
        return scheduler_.mainThreadQueue();
    }
    void postToMainThread(MainThreadQueue::Task task) {
        scheduler_.postToMainThread(std::move(task));
    }

    // The object world's invariants (links between objects, scenes and
    // components; the dispatch list; the enabled states), one line per broken
    // one. Checked builds assert after each frame that there are none.
    std::vector<std::string> validate() const { return world_.validate(); }

    // Asks the runner to stop after this frame.
    void quit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // ---- used by components (not by game code)
    RoutineId startRoutine(Component& owner, Routine routine) {
        return scheduler_.startRoutine(owner, std::move(routine));
    }
    void stopRoutine(RoutineId id) { scheduler_.stopRoutine(id); }
    void stopRoutines(const Component& owner) { scheduler_.stopRoutines(owner); }
    void addTimer(Component& owner, const std::string& name, float firstDelay, float interval) {
        scheduler_.addTimer(owner, name, firstDelay, interval);
    }
    void cancelTimers(const Component& owner, const std::string* name) {
        scheduler_.cancelTimers(owner, name);
    }
    bool hasTimer(const Component& owner, const std::string& name) const {
        return scheduler_.hasTimer(owner, name);
    }
    void componentEnabledChanged(Component& component) {
        world_.componentEnabledChanged(component);
    }
    void componentAttached(Component& component) { world_.componentAttached(component); }
    void objectActiveChanged(SceneObject& object, bool wasLiveAndActive) {
        world_.objectActiveChanged(object, wasLiveAndActive);
    }
    long frameNumber() const { return clock_.frameCount_; }

  private:
    template <class Step>
    void eachSubsystem(Step step);
    // A number for each type asked for as a subsystem or a service.
    static std::size_t nextTypeSlot();
    template <class T>
    static std::size_t typeSlot() {
        static const std::size_t slot = nextTypeSlot();
        return slot;
    }

    static Engine* current_;

    Clock clock_;
    Random random_;
    Scheduler scheduler_{clock_};
    // The scene manager and the object world refer to each other; neither
    // uses the other while they are made.
    SceneManager scenes_{clock_, world_};
    ObjectWorld world_{scheduler_, scenes_};

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::vector<Subsystem*> subsystemsBySlot_;     // null where none was made
    std::vector<std::shared_ptr<void>> services_;  // by slot
    std::vector<std::size_t> serviceOrder_;        // slots in the order made
    std::filesystem::path prefsPath_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::filesystem::path resourcesRoot_;
    std::unique_ptr<Resources> resources_;

    bool quitRequested_ = false;
    int exitCode_ = 0;
};

// Shortcuts for game code.
inline Engine& runtime() {
    return Engine::current();
}
inline Clock& time() {
    return Engine::current().clock();
}
inline Random& random() {
    return Engine::current().random();
}
inline PreferenceStore& prefs() {
    return Engine::current().prefs();
}
inline Resources& resources() {
    return Engine::current().resources();
}
// The running engine's service of type T (see Engine::service).
template <class T>
T& service() {
    return Engine::current().service<T>();
}

}  // namespace engine
