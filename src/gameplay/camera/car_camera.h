#pragma once
// The race camera on the scene object "VX_CarCamera": glides in for the first
// one and a half seconds, then follows the player's car in one of three
// views (high behind, chase, bonnet), eases its field of view towards the
// view's, carries the scene's sound listener at the car's x, and drifts on
// after a crash. The traffic and the road measure ahead and behind from it.

#include "gameplay/camera/camera_markers.h"
#include "platform/engine.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace gameplay {

class CarCamera : public engine::Behaviour<CarCamera> {
  public:
    enum class CameraMode : int { Top = 0, TPS = 1, FPS = 2 };

    static constexpr float kGlideSeconds = 1.5f;

    engine::Ref<engine::SceneObject> audioListener;
    CameraMode cameraMode = CameraMode::Top;
    int cameraSwitchCount = 1;
    engine::Ref<HoodCamera> hoodCam;
    engine::Ref<TPSCamera> tpsCam;
    float targetFieldOfView = 50.0f;
    float topFOV = 48.0f;
    float tpsFOV = 60.0f;
    float fpsFOV = 65.0f;
    engine::Ref<engine::Transform> playerCar;
    engine::Ref<engine::Rigidbody> playerRigid;
    bool gameover = false;
    engine::Ref<engine::Camera> cam;
    engine::Vec3 targetPosition{0.0f, 0.0f, 50.0f};
    engine::Vec3 pastFollowerPosition{0.0f};
    engine::Vec3 pastTargetPosition{0.0f};
    // Read by the traffic cars for their engine sound.
    float distance = 6.0f;
    float height = 2.0f;
    float rotation = 30.0f;  // degrees of downward pitch in the top view
    float currentT = 0.0f;
    float oldT = 0.0f;
    float speed = 0.0f;  // km/h, smoothed
    engine::Ref<engine::SceneObject> mirrors;

    // Moves on to the next view (top, chase, bonnet, top, ...).
    void ChangeCamera();
    void OnPlayerSpawned(engine::SceneObject& player);
    void OnPlayerCrashed();

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;

  private:
    void follow(float dt);
    void topView(float dt);
    void chaseView(float dt);
    void bonnetView(float dt);
    void approach(float approachSpeed, float dt);
    void setMirrors(bool on);
    void markerMissing();
    float followShare() const;

    engine::SubscriptionToken spawnedToken_ = 0;
    engine::SubscriptionToken crashedToken_ = 0;
};

}  // namespace gameplay
