/*
 * Keeps one active scene, a persistent one and a template one, and replaces the active one through
 * a single pending load. The load functions only queue, through queueLoad; processLoads then
 * counts down the fade, waits one more call, steps the builder and at last hands the finished
 * scene to switchToScene. Whether a SceneLoad is attached decides between one stage per call and
 * all of them at once. While a stage runs, building_ points to the unfinished scene so that new
 * objects land there.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/object_world.h"
#include "platform/engine/time.h"

namespace engine {

namespace {
// A plain builder is a staged one that finishes in its first stage.
SceneBuild buildAtOnce(SceneBuilder builder, Scene& scene) {
    // Runs at the first step, not at the call, since the coroutine starts suspended. The builder
    // is a by-value parameter so that a copy lives in the coroutine frame until then.
    builder(scene);
    co_return;
}
}  // namespace

SceneManager::SceneManager(Clock& clock, ObjectWorld& world) : clock_(clock), world_(world) {
    templates_ = std::make_unique<Scene>("Templates", -1, Scene::Kind::Templates);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Persistent);
    persistent_->live_ = true;
    active_ = std::make_unique<Scene>("Untitled", -1, Scene::Kind::Level);
    active_->live_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::unloadAll() {
    for (Scene* scene : {active_.get(), persistent_.get(), templates_.get()})
        world_.destroyAllIn(*scene);
    // Comes last so that a load queued by a callback during the destruction is dropped too.
    pendingLoad_.reset();
}

std::vector<const Scene*> SceneManager::allScenes() const {
    std::vector<const Scene*> scenes{active_.get(), persistent_.get(), templates_.get()};
    if (pendingLoad_ && pendingLoad_->scene)
        scenes.push_back(pendingLoad_->scene.get());
    return scenes;
}

int SceneManager::addScene(std::string name, SceneBuilder builder) {
    return addStagedScene(std::move(name), [builder = std::move(builder)](Scene& scene) {
        return buildAtOnce(builder, scene);
    });
}

int SceneManager::addStagedScene(std::string name, StagedSceneBuilder builder) {
    buildList_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(buildList_.size()) - 1;
}

int SceneManager::sceneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

float SceneManager::switchFade() const {
    if (!pendingLoad_ || switchFadeSeconds_ <= 0.0f)
        return 1.0f;
    // With a fade of 2 seconds and 0.5 left this gives 0.25. The clamp matters when the fade
    // setting is shortened during a countdown.
    return std::clamp(pendingLoad_->fadeLeft / switchFadeSeconds_, 0.0f, 1.0f);
}

bool SceneManager::queueLoad(int buildIndex, std::shared_ptr<SceneLoad> progress, bool fade) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log("Scene " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    if (progress)
        progress->sceneName_ = buildList_[static_cast<std::size_t>(buildIndex)].name;
    // A load asked for during another's fade carries on from where the sound is.
    float fadeLeft = fade ? switchFadeSeconds_ : 0.0f;
    // With a fade of 2 seconds and 0.5 left on the earlier load, the new one starts at 0.5, so the
    // volume does not jump back up.
    if (fade && pendingLoad_)
        fadeLeft = std::min(fadeLeft, pendingLoad_->fadeLeft);
    // Only one load is pending at a time, so a newer one discards the older with its partly built
    // scene. The fade left had to be read before this.
    pendingLoad_.reset();
    pendingLoad_.emplace(
        PendingLoad{buildIndex, std::move(progress), nullptr, std::nullopt, fadeLeft, false});
    return true;
}

void SceneManager::loadScene(int buildIndex) {
    queueLoad(buildIndex, nullptr, true);
}

void SceneManager::loadScene(const std::string& name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        log("Scene '" + name + "' is not in the build list");
        return;
    }
    loadScene(index);
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(int buildIndex) {
    auto progress = std::make_shared<SceneLoad>();
    // A rejected load counts as done at once, so a caller polling the handle does not wait
    // forever.
    if (!queueLoad(buildIndex, progress, true))
        progress->done_ = true;
    return progress;
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(const std::string& name) {
    const int index = sceneIndex(name);
    if (index < 0)
        log("Scene '" + name + "' is not in the build list");
    // An index of -1 is passed on deliberately: queueLoad rejects it and the caller still gets a
    // handle, already done.
    return loadSceneAsync(index);
}

void SceneManager::loadSceneNow(int buildIndex) {
    // One call is enough here: there is no fade to wait for, and without a progress handle all
    // stages run in a row.
    if (queueLoad(buildIndex, nullptr, false))
        processLoads();
}

void SceneManager::processLoads() {
    if (!pendingLoad_)
        return;
    PendingLoad& load = *pendingLoad_;
    // A frame's sound is mixed at the start of the next: the scene goes one
    // frame after the silent one was handed to the mixer.
    if (load.fadeLeft > 0.0f) {
        load.fadeLeft = std::max(0.0f, load.fadeLeft - clock_.unscaledDeltaTime());
        load.waitForSilentMix = true;
        return;
    }
    // With a fade of 1 second and frames of 0.5, two calls count down, the third returns here and
    // the fourth starts building.
    if (std::exchange(load.waitForSilentMix, false))
        return;
    const ListedScene& listed = buildList_[static_cast<std::size_t>(load.buildIndex)];
    if (!load.scene) {
        load.scene = std::make_unique<Scene>(listed.name, load.buildIndex, Scene::Kind::Level);
        load.build.emplace(listed.builder(*load.scene));
    }
    building_ = load.scene.get();
    try {
        bool more = load.build->step();
        // A plain load builds everything now; a background one a stage a frame.
        while (more && !load.progress)
            more = load.build->step();
        building_ = nullptr;
        if (more) {
            load.progress->progress_ = std::clamp(load.build->progress(), 0.0f, 1.0f);
            return;
        }
    } catch (const std::exception& error) {
        // Cleared before the reset below destroys the scene it points to. The active scene has not
        // been touched yet and simply stays.
        building_ = nullptr;
        log("Scene '" + listed.name + "' failed to build: " + error.what());
        if (load.progress)
            load.progress->done_ = true;
        pendingLoad_.reset();
        return;
    }
    auto scene = std::move(load.scene);
    auto progress = std::move(load.progress);
    // Emptied before the switch, because callbacks run by the switch may queue the next load, and
    // a later reset would wipe it.
    pendingLoad_.reset();
    switchToScene(std::move(scene));
    if (progress) {
        progress->progress_ = 1.0f;
        progress->done_ = true;
    }
}

void SceneManager::switchToScene(std::unique_ptr<Scene> scene) {
    // The new scene is installed first, so activeScene() is valid while the old objects are
    // destroyed. It turns live only after they are gone, and its objects are activated after that.
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::move(scene);
    world_.destroyAllIn(*old);
    old.reset();

    active_->live_ = true;
    clock_.sceneLoadTime_ = clock_.time_;
    world_.activateRoots(*active_);
    sceneLoaded_.raise(*active_);
}

void SceneManager::dontDestroyOnLoad(SceneObject& object) {
    // The whole tree moves, because a child is owned by its parent and cannot outlive it alone.
    SceneObject& root = object.transform().root().sceneObject();
    Scene* from = root.scene();
    if (!from || from == persistent_.get() || from->kind() == Scene::Kind::Templates)
        return;
    persistent_->adopt(from->release(root));
}

SceneObject* SceneManager::findTemplate(std::string_view name) const {
    return templates_->find(name, true);
}

}  // namespace engine
