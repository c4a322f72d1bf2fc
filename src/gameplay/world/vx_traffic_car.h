#pragma once
// One traffic car: a plain rigid body driven straight along its facing at a
// target speed that falls with the distance to the car ahead in its trigger
// volume, lane changes now and then with turn signals, hazard lights and a
// stop after a crash, lights and spinning wheels. The traffic pool places it;
// the player's near-miss check asks it to change lanes ("ChangeLines").

#include <memory>
#include <vector>

#include "platform/engine.h"

namespace engine {
class AudioClip;
class AudioSource;
class BoxCollider;
class Light;
class Rigidbody;
}  // namespace engine

namespace gameplay {

class VX_TrafficCar : public engine::Behaviour<VX_TrafficCar> {
  public:
    enum class ChangingLines : int { Straight = 0, Right = 1, Left = 2 };
    enum class SignalsOn : int { Off = 0, Right = 1, Left = 2, All = 3 };

    static constexpr float kFreeRoad = 50.0f;
    static constexpr float kSpawnProtection = 0.5f;

    engine::Ref<engine::BoxCollider> bodyCollider;
    engine::Ref<engine::BoxCollider> triggerCollider;
    ChangingLines changingLines = ChangingLines::Straight;
    int currentLine = 0;
    float maximumSpeed = 10.0f;  // metres per second, this placement
    float distance = kFreeRoad;  // to the car ahead
    std::vector<engine::Ref<engine::Transform>> wheelModels;
    std::vector<engine::Ref<engine::Light>> headLights;
    std::vector<engine::Ref<engine::Light>> brakeLights;
    std::vector<engine::Ref<engine::Light>> signalLights;
    std::shared_ptr<engine::AudioClip> engineSound;

    VX_TrafficCar();

    void SpeedUp();
    void ChangeLines();
    void OnReAligned();

    // Read by tests and the dashboard of a scene.
    bool immobilized() const { return immobilized_; }
    float desiredSpeed() const { return desiredSpeed_; }
    float baseMaximumSpeed() const { return _maximumSpeed; }
    bool brakingOn() const { return brakingOn_; }
    SignalsOn signalsOn() const { return signalsOn_; }
    float wheelRotation() const { return wheelRotation_; }
    float spawnProtection() const { return spawnProtection_; }

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerStay(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

  private:
    void buildTriggerVolume();
    void addEngineSound();
    void putOnLayers();
    void updateLights(float dt);
    void changeLanes();

    engine::Ref<engine::Rigidbody> rigid_;
    bool immobilized_ = false;
    float _maximumSpeed = 10.0f;
    float desiredSpeed_ = 0.0f;
    engine::Quat steeringAngle_{1.0f, 0.0f, 0.0f, 0.0f};
    float wheelRotation_ = 0.0f;
    bool headlightsOn_ = false;
    bool brakingOn_ = false;
    SignalsOn signalsOn_ = SignalsOn::Off;
    float signalTimer_ = 0.0f;
    float spawnProtection_ = 0.0f;
    engine::Ref<engine::AudioSource> engineSoundSource_;
};

}  // namespace gameplay
