/*
 * Moves the race camera in lateUpdate, after the frame's other updates. Gameplay events supply the
 * player and the crash, fixedUpdate smooths the car's speed, and update turns the key into a new
 * cameraSwitchCount. Each view sets a target position and a target field of view; follow turns the
 * count into the mode for the next frame. The positions stored at the end of lateUpdate are what
 * approach starts from in the next one.
 */
#include "gameplay/camera/car_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "gameplay/camera/smooth_approach.h"
#include "gameplay/common/interpolation.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/vehicle.h"
#include "saved_state/saved_game.h"

namespace gameplay {

namespace {

const engine::Quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

engine::Quat pitchDown(float degrees) {
    return engine::quatFromEuler({degrees, 0.0f, 0.0f});
}

}  // namespace

void CarCamera::ChangeCamera() {
    cameraSwitchCount = cameraSwitchCount >= 2 ? 0 : cameraSwitchCount + 1;
}

void CarCamera::OnPlayerSpawned(engine::SceneObject& player) {
    playerCar = &player.transform();
    playerRigid = player.getComponent<engine::Rigidbody>();
    hoodCam = player.getComponentInChildren<HoodCamera>(true);
    tpsCam = player.getComponentInChildren<TPSCamera>(true);
    if (engine::SceneObject* found = engine::runtime().findObject("Mirrors"))
        mirrors = found;
}

void CarCamera::OnPlayerCrashed() {
    gameover = true;
}

void CarCamera::start() {
    cam = getComponent<engine::Camera>();
    transform().setPositionAndRotation({2.0f, 1.0f, 55.0f},
                                       engine::quatFromEuler({0.0f, -40.0f, 0.0f}));

    // The camera's own listener is removed at once, before its replacement is made on a child
    // object, which lateUpdate can place apart from the camera.
    if (auto* own = getComponent<engine::AudioListener>())
        engine::runtime().destroyImmediate(*own);
    engine::SceneObject& listener =
        sceneObject().scene()->createObject("Audio Listener", &transform());
    listener.addComponent<engine::AudioListener>();
    const saved_state::SavedGame saved = saved_state::SavedGame::current();
    listener.setActive(saved.soundOn());
    audioListener = &listener;

    // In this mode the top view stands 10 units back instead of 6.
    if (VX_GamePlayHandler::currentMode() == VX_GamePlayHandler::Mode::Bomb)
        distance = 10.0f;
    if (saved.vrOn())
        cameraSwitchCount = 2;
}

void CarCamera::onEnable() {
    spawnedToken_ = VX_GamePlayHandler::OnPlayerSpawned.subscribe(
        [this](engine::SceneObject& player) { OnPlayerSpawned(player); });
    crashedToken_ = VX_GamePlayHandler::OnPlayerCrashed.subscribe([this] { OnPlayerCrashed(); });
}

void CarCamera::onDisable() {
    VX_GamePlayHandler::OnPlayerSpawned.unsubscribe(spawnedToken_);
    VX_GamePlayHandler::OnPlayerCrashed.unsubscribe(crashedToken_);
}

void CarCamera::fixedUpdate() {
    if (!playerRigid)
        return;
    const float kmh = glm::length(playerRigid->velocity()) * 3.6f;
    // The factor 3.6 turns metres per second into km/h: 20 becomes 72. A step of 0.02 s closes 3%
    // of the gap, so the speed rises from 0 to 2.16 first.
    speed = lerp(speed, kmh, engine::time().fixedDeltaTime() * 1.5f);
}

void CarCamera::update() {
    if (engine::input().keyDown(vehicle::VehicleSettings::instance().changeCameraKey))
        ChangeCamera();
}

float CarCamera::followShare() const {
    // Eases the following in after the glide: 0 at 1.5 s, 0.5 at 2 s and 1 from 2.5 s on.
    return clamp01(static_cast<float>(engine::time().timeSinceSceneLoad()) - kGlideSeconds);
}

void CarCamera::lateUpdate() {
    if (!playerCar) {
        // Finds a car for which no spawn event has arrived; the view markers are not looked up
        // here.
        if (auto* car = engine::runtime().findObjectOfType<vehicle::VehicleController>()) {
            playerCar = &car->transform();
            playerRigid = car->getComponent<engine::Rigidbody>();
        }
        return;
    }
    // The body is read again each frame; if the car has none, the reference is cleared and the
    // camera glides instead of following.
    auto* carBody = playerCar->sceneObject().getComponent<engine::Rigidbody>();
    if (playerRigid.get() != carBody)
        playerRigid = carBody;
    if (!cam)
        cam = getComponent<engine::Camera>();

    const float dt = engine::time().deltaTime();
    if (playerRigid && engine::time().timeSinceSceneLoad() >= kGlideSeconds) {
        follow(dt);
    } else {
        // At 3 units a second the full glide covers 4.5 units.
        transform().translate({0.0f, 0.0f, 3.0f * dt});
    }

    const engine::Vec3 position = transform().position();
    if (audioListener) {
        audioListener->transform().setPosition({playerCar->position().x, position.y, position.z});
    }
    pastFollowerPosition = position;
    pastTargetPosition = targetPosition;
    currentT = position.z - oldT;
    oldT = position.z;
}

void CarCamera::follow(float dt) {
    if (cam)
        cam->setFieldOfView(lerp(cam->fieldOfView(), targetFieldOfView, dt * 3.0f));
    if (gameover) {
        // Reuses the z step measured at the end of the previous lateUpdate, so the camera carries
        // on with the pace it had. A negative step counts as 0, and a time scale below 1 stops the
        // drift.
        if (engine::time().timeScale() >= 1.0f)
            transform().translate({0.0f, 0.0f, std::max(currentT, 0.0f)});
    } else {
        switch (cameraMode) {
            case CameraMode::FPS:
                if (hoodCam) {
                    bonnetView(dt);
                    setMirrors(true);
                } else {
                    markerMissing();
                }
                break;
            // This case leaves the mirrors alone: the cycle comes here from the top view, which
            // has switched them off.
            case CameraMode::TPS:
                if (tpsCam)
                    chaseView(dt);
                else
                    markerMissing();
                break;
            case CameraMode::Top:
                topView(dt);
                setMirrors(false);
                break;
        }
    }
    // Chosen after the switch, so a changed count first shows in the next frame.
    cameraMode = cameraSwitchCount == 2   ? CameraMode::FPS
                 : cameraSwitchCount == 1 ? CameraMode::TPS
                                          : CameraMode::Top;
}

void CarCamera::approach(float approachSpeed, float dt) {
    transform().setPosition(smoothApproach(
        {pastFollowerPosition, pastTargetPosition, targetPosition, approachSpeed, dt},
        transform().position()));
}

void CarCamera::topView(float dt) {
    transform().setRotation(lerpRotation(transform().rotation(), pitchDown(rotation), dt * 2.0f));
    const engine::Vec3 car = playerCar->position();
    // The car's x is left out, so the top view does not follow it sideways. The height is then set
    // to a fixed world value; at 30 degrees of pitch a distance of 6 leaves about 5.2 units along
    // z.
    targetPosition = engine::Vec3(0.0f, car.y, car.z) - transform().forward() * distance;
    targetPosition.y = height;
    // The approach speed grows with the car's: 90 km/h gives 9 here and 30 in the chase view.
    approach(speed / 10.0f * followShare(), dt);
    targetFieldOfView = topFOV;
}

void CarCamera::chaseView(float dt) {
    transform().setRotation(
        lerpRotation(transform().rotation(), pitchDown(rotation * 0.25f), dt * 2.0f));
    const engine::Vec3 marker = tpsCam->transform().position();
    // Height and depth come from the marker but x from the car itself, so a marker swinging with
    // the car's turn does not move the camera sideways.
    targetPosition = {playerCar->position().x, marker.y, marker.z};
    approach(speed / 3.0f * followShare(), dt);
    targetFieldOfView = tpsFOV;
}

void CarCamera::bonnetView(float dt) {
    transform().setRotation(lerpRotation(transform().rotation(), kNoRotation, dt * 2.0f));
    targetPosition = hoodCam->transform().position();
    // Set directly, without smoothing, so the camera does not lag behind the bonnet; the rotation
    // eases to level and ignores the car's tilt.
    transform().setPosition(targetPosition);
    targetFieldOfView = fpsFOV;
}

void CarCamera::setMirrors(bool on) {
    if (mirrors)
        mirrors->setActive(on);
}

void CarCamera::markerMissing() {
    // From 1 or 2 the sum passes 2 and becomes 0, so a view without its marker gives way to the
    // top view.
    cameraSwitchCount += 2;
    if (cameraSwitchCount > 2)
        cameraSwitchCount = 0;
}

}  // namespace gameplay
