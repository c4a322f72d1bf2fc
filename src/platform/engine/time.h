#pragma once
// The engine's clocks. Game time is real time scaled by the time scale; each
// frame's real duration is capped so that a long stall does not become one
// huge step. Physics runs in fixed steps of game time.

namespace engine {

class Clock {
  public:
    static constexpr float kFixedStep = 0.02f;

    // Seconds of game time this frame (the fixed step inside a physics step).
    float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    // Seconds of real time this frame, capped, whatever the time scale.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    // Game time since the engine started.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    // Game time since the active scene was loaded.
    double timeSinceSceneLoad() const { return time_ - sceneLoadTime_; }
    long frameCount() const { return frameCount_; }

    // 0 stops physics steps, game-time routines and timers; 1 is normal speed.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // The longest real frame the clocks accept; longer frames count as this.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

    // Frame pacing for the windowed runner: frames per second to aim for
    // (0 or less: as fast as possible) and whether to wait for vertical sync.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool verticalSync() const { return verticalSync_; }
    void setVerticalSync(bool on) { verticalSync_ = on; }

  private:
    friend class Engine;
    friend class SceneManager;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double sceneLoadTime_ = 0.0;
    double fixedTime_ = 0.0;  // game time the physics steps have covered
    long frameCount_ = 0;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int targetFrameRate_ = 60;
    bool verticalSync_ = true;
    bool inFixedStep_ = false;
};

}  // namespace engine
