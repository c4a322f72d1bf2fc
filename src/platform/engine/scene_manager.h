#pragma once
// The scene manager: the build list, scene loads (at the end of a frame, or
// built over several frames in the background), the templates kept outside
// every scene and the persistent set that survives loads.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/scene.h"

namespace engine {

class Clock;
class ObjectWorld;

class SceneManager {
  public:
    // `world` is used only once scenes load, so it may still be under
    // construction here.
    SceneManager(Clock& clock, ObjectWorld& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;

    // Appends to the build list; the first scene added has build index 0.
    int addScene(std::string name, SceneBuilder builder);
    int addStagedScene(std::string name, StagedSceneBuilder builder);
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    // -1 when no scene of that name is listed.
    int sceneIndex(const std::string& name) const;
    // Throws std::out_of_range outside the build list.
    const std::string& sceneName(int buildIndex) const {
        return buildList_.at(static_cast<std::size_t>(buildIndex)).name;
    }
    // Seconds of unscaled time the sound fades out before a loadScene or
    // loadSceneAsync switches (0, the default: at the end of the frame).
    // loadSceneNow never waits.
    void setSwitchFadeSeconds(float seconds) { switchFadeSeconds_ = std::max(seconds, 0.0f); }
    // 1 normally; from 1 down to 0 while a load waits for its fade, 0 while a
    // faded load builds.
    float switchFade() const;
    // Replace the active scene at the end of this frame (after the fade).
    // Unknown scenes log one line and change nothing.
    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    // Build the scene over the next frames, then switch to it.
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    // Loads a scene right now (used by runners for the first scene).
    void loadSceneNow(int buildIndex);
    // End of frame: builds (a stage of) the pending load and switches to it.
    void processLoads();

    Scene& activeScene() { return *active_; }
    Scene& persistentObjects() { return *persistent_; }
    Scene& templates() { return *templates_; }
    SceneObject* findTemplate(std::string_view name) const;
    // Raised after a loaded scene's objects have run awake and onEnable.
    Event<Scene&>& sceneLoaded() { return sceneLoaded_; }

    // Where new objects go: the scene being built during a build, else the
    // active one.
    Scene& creationScene() { return building_ ? *building_ : *active_; }
    // Where finding looks: the active scene, then the persistent set.
    std::array<Scene*, 2> searchOrder() const { return {active_.get(), persistent_.get()}; }
    // Every scene that holds objects, the one being built included.
    std::vector<const Scene*> allScenes() const;

    // Moves a root object to the set that survives scene loads.
    void dontDestroyOnLoad(SceneObject& object);
    // Destroys every object (onDisable, then onDestroy) and drops a pending load.
    void unloadAll();

  private:
    struct ListedScene {
        std::string name;
        StagedSceneBuilder builder;
    };
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<SceneLoad> progress;  // null for a plain load
        std::unique_ptr<Scene> scene;
        std::optional<SceneBuild> build;
        float fadeLeft = 0.0f;  // unscaled seconds before the build starts
        bool waitForSilentMix = false;
    };

    bool queueLoad(int buildIndex, std::shared_ptr<SceneLoad> progress, bool fade);
    void switchToScene(std::unique_ptr<Scene> scene);

    Clock& clock_;
    ObjectWorld& world_;
    std::vector<ListedScene> buildList_;
    std::unique_ptr<Scene> templates_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    std::optional<PendingLoad> pendingLoad_;
    float switchFadeSeconds_ = 0.0f;
    Event<Scene&> sceneLoaded_;
};

}  // namespace engine
