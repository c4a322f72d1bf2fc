#pragma once
// The scoring of a run, on every drivable car: points for speed, distance,
// time at high speed and against the traffic, near misses with combos (three
// ray tests per physics step), the time-attack clock and the bomb. Decides
// when a contact is a crash and asks the gameplay controller to end the run.

#include <string>

#include "platform/engine.h"

namespace vehicle {
class VehicleController;
}

namespace gameplay {

class VX_PlayerHandler : public engine::Behaviour<VX_PlayerHandler> {
  public:
    static constexpr float kSideRayLength = 2.5f;      // metres
    static constexpr float kForwardRayLength = 60.0f;  // metres
    static constexpr float kComboBreakSeconds = 2.0f;
    static constexpr float kBombArmingSpeed = 80.0f;  // km/h

    // Read by the results board, the dashboard and the controller.
    float score = 0.0f;
    float timeLeft = 100.0f;  // seconds of the time-attack clock
    int combo = 0;
    int maxCombo = 0;
    float speed = 0.0f;     // km/h
    float distance = 0.0f;  // kilometres
    // Seconds at high speed / against the traffic: the current streak and the run.
    float highSpeedCurrent = 0.0f;
    float highSpeedTotal = 0.0f;
    float opposideDirectionCurrent = 0.0f;
    float opposideDirectionTotal = 0.0f;
    int nearMisses = 0;
    bool bombTriggered = false;
    float bombHealth = 100.0f;  // 0..100

    bool gameStarted() const;
    // km/h, from the tuning record.
    int minimumSpeedForGainScore() const;
    int minimumSpeedForHighSpeed() const;
    bool isGameOver() const { return gameOver_; }
    engine::SceneObject* nearMissLabel() const { return nearMissText_.get(); }

    void OnGameOver(float delayTime);  // seconds

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

  private:
    enum class Side { Left, Right };

    void updateBomb(float frameSeconds);
    void checkNearMisses();
    void checkSide(const engine::Vec3& origin, const engine::Vec3& direction, std::string& carName,
                   Side side);
    void registerNearMiss(Side side);
    void makeKinematic();

    engine::Ref<vehicle::VehicleController> carController_;
    bool gameOver_ = false;
    engine::Vec3 previousPosition_{0.0f};
    std::string currentTrafficCarNameLeft_;
    std::string currentTrafficCarNameRight_;
    engine::Ref<engine::SceneObject> nearMissText_;
    float comboTime_ = 0.0f;
};

}  // namespace gameplay
