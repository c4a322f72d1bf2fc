#pragma once
// One highway run: reads the player's choices, spawns the selected car (or
// the bomb car) at the spawn point, counts down four seconds, fades the music
// in, owns the pause flag, and runs the game-over sequence that the scoring
// component asks for. Exactly one per highway scene; none in the menu.

#include "platform/engine.h"

namespace engine {
class Canvas;
}

namespace gameplay {

class VX_GamePlayHandler : public engine::Behaviour<VX_GamePlayHandler> {
  public:
    enum class Mode : int { OneWay = 0, TwoWay = 1, TimeAttack = 2, Bomb = 3 };
    enum class DayOrNight : int { Day = 0, Night = 1, Rainy = 2, Snowy = 3 };

    static constexpr float kCountdownSeconds = 4.0f;

    VX_GamePlayHandler();

    // The scene's controller, or null (as in the menu).
    static VX_GamePlayHandler* Instance();
    // The running scene's mode; OneWay where there is no controller.
    static Mode currentMode();

    // Events of the run; subscribers add themselves when enabled and remove
    // themselves when disabled.
    static inline engine::Event<engine::SceneObject&> OnPlayerSpawned;
    static inline engine::Event<> OnPlayerEnabled;
    static inline engine::Event<> OnPlayerDisabled;
    static inline engine::Event<> OnPlayerCrashed;
    static inline engine::Event<> OnPaused;
    static inline engine::Event<> OnResumed;

    // Authored in the scene.
    DayOrNight dayOrNight = DayOrNight::Day;
    engine::Ref<engine::Canvas> gameplayCanvas;
    engine::Ref<engine::Canvas> gameoverCanvas;
    engine::Ref<engine::Transform> spawnLocation;
    engine::Ref<engine::SceneObject> vrGameOverDialog;

    // State other components read.
    Mode mode = Mode::OneWay;
    bool gameStarted = false;
    bool paused = false;
    int totalPlayedCount = 0;

    void Paused();
    void RestartGame();
    void MainMenu();
    // Started by name "OnGameOver" with the delay in seconds.
    engine::Routine OnGameOver(float delayTime);

    engine::SceneObject* player() const { return player_.get(); }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    void startMusic();
    void spawnPlayer();
    engine::Routine WaitForGameStart();
    engine::Routine VRGameOver();
    void showResultsAndStoreBest();

    engine::Ref<engine::SceneObject> player_;
    int selectedCarIndex_ = 0;
    int selectedModeIndex_ = 0;
    float minimumSpeed_ = 20.0f;
    int VR_ = 0;
    engine::SubscriptionToken sceneLoadedToken_ = 0;
};

}  // namespace gameplay
