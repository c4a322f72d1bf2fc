#pragma once
// A scene: the root objects of one loaded level. Scenes are made by builders
// listed in the build list (index 0 is the main menu); a builder may yield
// progress so that a background load spreads the work over frames.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/scene_object.h"

namespace engine {

class Scene {
  public:
    enum class Kind { Level, Persistent, Templates };

    Scene(std::string name, int buildIndex, Kind kind);
    ~Scene();
    Scene(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Kind kind() const { return kind_; }
    // Components of a live scene receive callbacks.
    bool isLive() const { return live_; }

    // A new active object at the root of this scene, or under `parent`.
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // Depth-first search by name; inactive objects only on request.
    SceneObject* find(std::string_view name, bool includeInactive = false) const;

  private:
    friend class ObjectWorld;
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;

    void adopt(std::unique_ptr<SceneObject> object, int index = -1);
    std::unique_ptr<SceneObject> release(SceneObject& root);

    std::string name_;
    int buildIndex_;
    Kind kind_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

// The coroutine a staged scene builder returns: `co_yield 0.5f` reports that
// half of the scene is built and lets a background load continue next frame.
class SceneBuild {
  public:
    struct promise_type {
        float progress = 0.0f;
        std::exception_ptr error;
        SceneBuild get_return_object() {
            return SceneBuild(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(float p) noexcept {
            progress = p;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit SceneBuild(Handle h) : handle_(h) {}
    SceneBuild(SceneBuild&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    SceneBuild& operator=(SceneBuild&& o) noexcept {
        std::swap(handle_, o.handle_);
        return *this;
    }
    ~SceneBuild() {
        if (handle_)
            handle_.destroy();
    }

    // Runs to the next yield; false once the builder has finished. A builder
    // that throws passes the exception on.
    bool step() {
        if (!handle_ || handle_.done())
            return false;
        handle_.resume();
        if (handle_.promise().error)
            std::rethrow_exception(handle_.promise().error);
        return !handle_.done();
    }
    float progress() const { return handle_ ? handle_.promise().progress : 1.0f; }

  private:
    Handle handle_;
};

using StagedSceneBuilder = std::function<SceneBuild(Scene&)>;
using SceneBuilder = std::function<void(Scene&)>;

// A background scene load: progress 0..1 while the scene builds; done once
// the new scene has replaced the old one.
class SceneLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return sceneName_; }

  private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string sceneName_;
};

}  // namespace engine
