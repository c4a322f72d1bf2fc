/*
 * Runs one race from scene load to results. awake() reads the saved choices, start() spawns the
 * car and begins the countdown, and the end of the countdown raises the enabling event and opens
 * scoring. The scoring component later starts the game-over routine by name, which waits, shows
 * the results or the VR dialog, and stores the outcome. Other components follow the run through
 * the static events, so the order in which these are raised matters.
 */
#include "gameplay/run/vx_gameplay_handler.h"

#include <algorithm>
#include <cmath>

#include "gameplay/run/game_over_services.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/run/vx_scoreboard.h"
#include "gameplay/settings/catalog_choices.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"
#include "platform/engine/prefs.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"
#include "saved_state/saved_game.h"
#include "saved_state/stored_counts.h"

namespace gameplay {

namespace {
// Cached by Instance(). It is looked up again whenever it is empty, so a scene without a
// controller repeats the search on each call.
engine::Ref<VX_GamePlayHandler> instance;

void setCanvasEnabled(const engine::Ref<engine::Canvas>& canvas, bool enabled) {
    if (canvas)
        canvas->setEnabled(enabled);
}
}  // namespace

VX_GamePlayHandler::VX_GamePlayHandler() {
    // The name must match the string VX_PlayerHandler passes to startRoutine.
    onRoutine("OnGameOver", &VX_GamePlayHandler::OnGameOver);
}

VX_GamePlayHandler* VX_GamePlayHandler::Instance() {
    if (!instance)
        instance = engine::runtime().findObjectOfType<VX_GamePlayHandler>();
    return instance.get();
}

VX_GamePlayHandler::Mode VX_GamePlayHandler::currentMode() {
    const VX_GamePlayHandler* controller = Instance();
    return controller ? controller->mode : Mode::OneWay;
}

void VX_GamePlayHandler::awake() {
    const saved_state::SavedGame saved = saved_state::SavedGame::current();
    VR_ = saved.vrOn() ? 1 : 0;
    engine::time().setTimeScale(1.0f);
    // Starts silent; update() raises the volume again after the load.
    engine::AudioListener::volume = 0.0f;
    startMusic();

    selectedCarIndex_ = selectedPlayerCarIndex(saved);
    selectedModeIndex_ = saved.selectedModeIndex();
    totalPlayedCount = saved.totalPlayedCount();
    // A stored index outside 0 to 3 leaves the mode as authored, so the cast cannot produce a
    // value the enum does not name.
    if (selectedModeIndex_ >= 0 && selectedModeIndex_ <= 3)
        mode = static_cast<Mode>(selectedModeIndex_);

    // The callback captures nothing and touches only global state. It clears a time scale or audio
    // pause left over from the previous scene.
    sceneLoadedToken_ = engine::runtime().sceneLoaded().subscribe([](engine::Scene&) {
        engine::time().setTimeScale(1.0f);
        engine::AudioListener::pause = false;
    });
}

void VX_GamePlayHandler::onDestroy() {
    engine::runtime().sceneLoaded().unsubscribe(sceneLoadedToken_);
}

void VX_GamePlayHandler::startMusic() {
    const auto& clips = VX_CorvaneProperties::Instance().gameplayClips;
    // With no clips there is no valid index to draw, so the run goes on without music.
    if (clips.empty())
        return;
    const auto& clip =
        clips[static_cast<std::size_t>(engine::random().range(0, static_cast<int>(clips.size())))];
    vehicle::createAudioSource(sceneObject(), {.name = "GamePlay Soundtrack",
                                               .clip = clip.get(),
                                               .volume = 0.35f,
                                               .loop = true,
                                               .playNow = true});
}

void VX_GamePlayHandler::start() {
    setCanvasEnabled(gameplayCanvas, true);
    setCanvasEnabled(gameoverCanvas, false);
    spawnPlayer();
    startRoutine(WaitForGameStart());
}

void VX_GamePlayHandler::spawnPlayer() {
    const VX_PlayerCars& catalog = VX_PlayerCars::Instance();
    const TemplateRef& carTemplate =
        mode == Mode::Bomb ? catalog.bombedVehicleForBombMode
                           : catalog.cars[static_cast<std::size_t>(selectedCarIndex_)].playerCar;
    if (!carTemplate) {
        engine::log("No car to spawn: template '" + carTemplate.name() + "' is missing");
        return;
    }
    engine::SceneObject& car = engine::runtime().instantiate(*carTemplate);
    // Set before the events so that subscribers can already reach the car through player().
    player_ = &car;
    OnPlayerSpawned.raise(car);
    // Follows the spawn event, so components that have just received the car are told to hold it
    // until OnPlayerEnabled ends the countdown.
    OnPlayerDisabled.raise();

    if (!player_)
        return;  // a subscriber may have destroyed it
    if (spawnLocation)
        car.transform().setPosition(spawnLocation->position());
    // The identity rotation, which faces the car along +z, the direction of the starting velocity
    // below.
    car.transform().setRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* body = car.getComponent<engine::Rigidbody>()) {
        // With the minimum speed of 20 this is about 11.4 units per second, so the car is already
        // rolling during the countdown.
        body->setVelocity(engine::Vec3(0.0f, 0.0f, minimumSpeed_ / 1.75f));
    }
    const bool dark = dayOrNight == DayOrNight::Night || dayOrNight == DayOrNight::Rainy;
    // Low beams go on at night and in rain, not in snow, and in the scene with build index 0
    // whatever the weather.
    if (dark || engine::runtime().activeScene().buildIndex() == 0) {
        if (auto* controller = car.getComponentInChildren<vehicle::VehicleController>(true)) {
            controller->lowBeamHeadLightsOn = true;
        }
    }
}

engine::Routine VX_GamePlayHandler::WaitForGameStart() {
    co_await engine::wait(kCountdownSeconds);
    // Raised before the flag is set, so subscribers to this event still see gameStarted as false.
    OnPlayerEnabled.raise();
    gameStarted = true;
}

void VX_GamePlayHandler::update() {
    float& volume = engine::AudioListener::volume;
    // The fade begins half a second after the load and takes one second of game time; pausing
    // holds it where it is.
    if (volume < 1.0f && !paused && engine::time().timeSinceSceneLoad() > 0.5) {
        volume = std::min(1.0f, volume + engine::time().deltaTime());
    }
}

void VX_GamePlayHandler::Paused() {
    // The flag flips before the event goes out, so subscribers read the new state.
    const bool wasPaused = paused;
    paused = !paused;
    if (!wasPaused) {
        OnPaused.raise();
    } else {
        OnResumed.raise();
    }
}

void VX_GamePlayHandler::MainMenu() {
    engine::runtime().loadScene(0);
}

void VX_GamePlayHandler::RestartGame() {
    engine::runtime().loadScene(engine::runtime().activeScene().buildIndex());
}

engine::Routine VX_GamePlayHandler::OnGameOver(float delayTime) {
    // Goes out at once, before the delay, so the rest of the scene can react to the end of the run
    // while the results are still to come.
    OnPlayerCrashed.raise();
    setCanvasEnabled(gameplayCanvas, false);
    co_await engine::wait(delayTime);
    saved_state::SavedGame saved = saved_state::SavedGame::current();
    // The run's money, best score and count reach the file together or not
    // at all.
    const auto results = saved.store().batch();
    if (VR_ == 1) {
        startRoutine(VRGameOver());
    } else {
        showResultsAndStoreBest();
    }
    // The sum is taken in 64 bits, so a count already at the int limit is clamped instead of
    // overflowing.
    totalPlayedCount = saved_state::clampedCount(std::int64_t{totalPlayedCount} + 1);
    saved.setTotalPlayedCount(totalPlayedCount);
}

void VX_GamePlayHandler::showResultsAndStoreBest() {
    // Raised directly, without Paused(), so the paused flag keeps its value.
    OnPaused.raise();
    setCanvasEnabled(gameoverCanvas, true);
    engine::Engine& world = engine::runtime();
    if (auto* board = world.findObjectOfType<VX_Scoreboard>())
        board->DisplayResults();
    if (auto* ads = world.findObjectOfType<InterstitialAds>())
        ads->showAdInter();

    const auto* scoring = player_ ? player_->getComponent<VX_PlayerHandler>() : nullptr;
    if (!scoring)
        return;
    const int runScore = saved_state::clampedWhole(scoring->score);
    saved_state::SavedGame saved = saved_state::SavedGame::current();
    // Equalling the best score counts as well: it is stored and submitted again. The new best is
    // set before the submitter runs, because that sends the stored score.
    if (runScore >= saved.bestScore()) {
        saved.setBestScore(runScore);
        if (auto* leaderboard = world.findObjectOfType<BestScoreSubmitter>()) {
            leaderboard->SubmitleaderBoardScore();
        }
    }
}

engine::Routine VX_GamePlayHandler::VRGameOver() {
    // Read before the wait, so the scene reloaded is the one in which the run ended.
    const std::string sceneName = engine::runtime().activeScene().name();
    engine::log(sceneName);
    if (vrGameOverDialog)
        vrGameOverDialog->setActive(true);
    co_await engine::wait(2.0f);
    engine::runtime().loadScene(sceneName);
}

}  // namespace gameplay
