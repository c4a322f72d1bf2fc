#pragma once
// The engine runtime: one per process (tests make and drop one per case).
// It owns the scenes, the clocks, the dispatch of component callbacks, the
// routines and timers, the subsystems (physics, rendering, audio, input) and
// the services (random source, preference store, resources).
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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"

namespace engine {

class PreferenceStore;
class Resources;
namespace detail {
class CopyContext;
}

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

    // Runs one frame that took `realSeconds` of real time.
    void frame(float realSeconds);

    // ---- scenes
    // Appends to the build list; the first scene added has build index 0.
    int addScene(std::string name, SceneBuilder builder);
    int addStagedScene(std::string name, StagedSceneBuilder builder);
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    // -1 when no scene of that name is listed.
    int sceneIndex(const std::string& name) const;
    // Replace the active scene at the end of this frame. Unknown scenes log
    // one line and change nothing.
    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    // Build the scene over the next frames, then switch to it.
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    // Loads a scene right now (used by runners for the first scene).
    void loadSceneNow(int buildIndex);

    Scene& activeScene() { return *active_; }
    Scene& persistentObjects() { return *persistent_; }
    // Raised after a loaded scene's objects have run awake and onEnable.
    Event<Scene&>& sceneLoaded() { return sceneLoaded_; }

    // ---- objects
    // A new object at the root of the active scene (of the scene being built,
    // during a build).
    SceneObject& createObject(std::string name);
    // Deep copies. The copy keeps the original's placement unless given one,
    // and is named "<original>(Clone)". A parent puts the copy below it.
    SceneObject& instantiate(const SceneObject& original);
    SceneObject& instantiate(const SceneObject& original, const Vec3& position,
                             const Quat& rotation);
    SceneObject& instantiate(const SceneObject& original, Transform& parent,
                             bool keepWorldPlacement = false);
    // Destroyed at the end of this frame (objects: with everything below).
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void destroyImmediate(SceneObject& object);
    void destroyImmediate(Component& component);
    // Moves a root object to the set that survives scene loads.
    void dontDestroyOnLoad(SceneObject& object);

    // ---- finding (active objects of the active scene and the persistent set)
    SceneObject* findObject(std::string_view name) const;
    template <class T>
    T* findObjectOfType() const {
        for (Scene* scene : searchOrder()) {
            for (const auto& root : scene->roots()) {
                if (auto* found = root->getComponentInChildren<T>())
                    return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> all;
        for (Scene* scene : searchOrder()) {
            for (const auto& root : scene->roots()) {
                auto found = root->getComponentsInChildren<T>();
                all.insert(all.end(), found.begin(), found.end());
            }
        }
        return all;
    }

    // ---- templates: object trees kept outside every scene, never live.
    Scene& templates() { return *templates_; }
    SceneObject* findTemplate(std::string_view name) const;

    // ---- subsystems and services
    template <class T>
    T& subsystem() {
        auto it = subsystemIndex_.find(typeid(T));
        if (it != subsystemIndex_.end())
            return static_cast<T&>(*subsystems_[it->second]);
        subsystems_.push_back(std::make_unique<T>());
        subsystemIndex_[typeid(T)] = subsystems_.size() - 1;
        return static_cast<T&>(*subsystems_.back());
    }
    template <class T>
    T* findSubsystem() const {
        auto it = subsystemIndex_.find(typeid(T));
        return it == subsystemIndex_.end() ? nullptr
                                           : static_cast<T*>(subsystems_[it->second].get());
    }
    // Where the preference store lives; set before the first prefs() call.
    void setPreferencesPath(std::filesystem::path path);
    PreferenceStore& prefs();
    Resources& resources();

    // Work from other threads runs on the main thread each frame, after the
    // timed routines. Keep the shared_ptr in a worker, not the engine.
    const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return mainThreadQueue_; }
    void postToMainThread(MainThreadQueue::Task task) { mainThreadQueue_->post(std::move(task)); }

    // The object world's invariants (links between objects, scenes and
    // components; the dispatch list; the enabled states), one line per broken
    // one. Checked builds assert after each frame that there are none.
    std::vector<std::string> validate() const;

    // Asks the runner to stop after this frame.
    void quit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // ---- used by components (not by game code)
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    void addTimer(Component& owner, const std::string& name, float firstDelay, float interval);
    void cancelTimers(const Component& owner, const std::string* name);
    bool hasTimer(const Component& owner, const std::string& name) const;
    void componentEnabledChanged(Component& component);
    void componentAttached(Component& component);
    void objectActiveChanged(SceneObject& object, bool wasLiveAndActive);
    long frameNumber() const { return clock_.frameCount_; }

  private:
    struct ListedScene {
        std::string name;
        StagedSceneBuilder builder;
    };
    struct RunningRoutine {
        RoutineId id;
        Ref<Component> owner;
        const Component* ownerKey;
        Routine::Handle handle;
        long suspendedFrame;
        bool stopped = false;
        bool running = false;
    };
    struct Timer {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        double dueAt;
        float interval;
        bool cancelled = false;
    };
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<SceneLoad> progress;  // null for a plain load
        std::unique_ptr<Scene> scene;
        std::optional<SceneBuild> build;
    };

    std::vector<Scene*> searchOrder() const;
    void runPendingStarts();
    template <class Fn>
    void dispatch(Fn&& call);
    void fireTimers();
    void resumeRoutines();
    void resumeRoutine(RunningRoutine& routine);
    void sweepRoutines();
    void endOfFrame();
    void processLoads();
    void switchToScene(std::unique_ptr<Scene> scene);
    void activateTree(SceneObject& object);
    void deactivateTree(SceneObject& object);
    void enterLive(Component& component);
    void leaveLive(Component& component);
    void destroyObjectNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void callDestroy(SceneObject& object);
    static std::unique_ptr<SceneObject> cloneObject(const SceneObject& original,
                                                    SceneObject* parent, detail::CopyContext& copy);
    SceneObject& copyTree(const SceneObject& original, Transform* parent, const Vec3* position,
                          const Quat* rotation, bool keepWorld);
    Scene& creationScene();
    bool queueLoad(int buildIndex, std::shared_ptr<SceneLoad> progress);

    static Engine* current_;

    Clock clock_;
    Random random_;
    std::vector<ListedScene> buildList_;
    std::unique_ptr<Scene> templates_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    std::optional<PendingLoad> pendingLoad_;
    Event<Scene&> sceneLoaded_;

    std::vector<Component*> live_;
    std::size_t liveHoles_ = 0;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    RoutineId lastRoutineId_ = 0;
    std::vector<Timer> timers_;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::map<std::type_index, std::size_t> subsystemIndex_;
    std::filesystem::path prefsPath_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Resources> resources_;
    std::shared_ptr<MainThreadQueue> mainThreadQueue_ = std::make_shared<MainThreadQueue>();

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

}  // namespace engine
