/*
 * Adds the highway's rules to a car: a minimum throttle, a return to the road, brakes that work
 * only at speed, and steering that pulls the heading back to +z. Player events switch control and
 * engine state, which the frame rules then use. Without a road, wheels keep their plain angle and
 * the car is never put back.
 */
#include "gameplay/driving/highway_vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "gameplay/common/interpolation.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "saved_state/saved_game.h"

namespace gameplay {

namespace {

constexpr float kCorrectionDegrees = 30.0f;
// Steering input beyond this asks for sideways motion.
constexpr float kSteerDeadZone = 0.25f;
constexpr float kSidewaysSpeed = 5.0f;  // m/s at full steering

}  // namespace

// Gives -1..1 with the sign that turns the car back, at full strength from 30 degrees. Yaw 15
// gives -0.5 and yaw 350, which is 10 degrees off, gives about 0.33. It expects yaw in 0..360.
float HighwayVehicleController::headingCorrection(const engine::Quat& rotation) {
    // How far the heading is off +z. Only the heading counts: the body's
    // pitch and roll on its springs would otherwise steer it, and the sign
    // flipping as the heading crosses +z would set it weaving.
    const float yaw = engine::eulerFromQuat(rotation).y;
    const float offAxis = yaw <= 180.0f ? yaw : 360.0f - yaw;
    if (yaw >= 0.0f && yaw <= 180.0f)
        return std::clamp(offAxis / -kCorrectionDegrees, -1.0f, 1.0f);
    return std::clamp(offAxis / kCorrectionDegrees, -1.0f, 1.0f);
}

void HighwayVehicleController::rulesEnabled() {
    // The scene is searched once, even if the rules are switched on again, and a road that was
    // already set is kept.
    if (!lookedForRoad_) {
        lookedForRoad_ = true;
        if (!roadPooling)
            roadPooling = engine::runtime().findObjectOfType<VX_RoadPooling>();
    }
    spawnedToken_ = VX_GamePlayHandler::OnPlayerSpawned.subscribe([this](engine::SceneObject&) {
        if (!engineRunning)
            startRoutine("StartEngine");
    });
    // Disabling takes away control but leaves the engine running; a crash stops both, and enabling
    // brings both back.
    disabledToken_ = VX_GamePlayHandler::OnPlayerDisabled.subscribe([this] { canControl = false; });
    enabledToken_ = VX_GamePlayHandler::OnPlayerEnabled.subscribe([this] {
        canControl = true;
        engineRunning = true;
    });
    crashedToken_ = VX_GamePlayHandler::OnPlayerCrashed.subscribe([this] {
        canControl = false;
        engineRunning = false;
    });
}

// The callbacks hold `this`, so each subscription made in rulesEnabled has to end here.
void HighwayVehicleController::rulesDisabled() {
    VX_GamePlayHandler::OnPlayerSpawned.unsubscribe(spawnedToken_);
    VX_GamePlayHandler::OnPlayerDisabled.unsubscribe(disabledToken_);
    VX_GamePlayHandler::OnPlayerEnabled.unsubscribe(enabledToken_);
    VX_GamePlayHandler::OnPlayerCrashed.unsubscribe(crashedToken_);
}

void HighwayVehicleController::readControllerType() {
    auto& settings = vehicle::VehicleSettings::instance();
    if (settings.controllerType == vehicle::ControllerType::Mobile)
        settings.useAccelerometerForSteering =
            saved_state::SavedGame::current().controllerType() != 0;
}

std::shared_ptr<engine::AudioClip> HighwayVehicleController::chooseHornClip() {
    const auto car = saved_state::SavedGame::current().car(sceneObject().name());
    // The saved car is looked up by the scene object's name. A siren without a loaded clip falls
    // through to the normal horn.
    if (car.sirenAttached()) {
        if (auto siren = VX_CorvaneProperties::Instance().sirenAudioClip.get())
            return siren;
    }
    return hornClip;
}

void HighwayVehicleController::frameRules() {
    if (canControl) {
        // The line from 3 down to 0 is cut at 1, so the gas floor is full up to two thirds of the
        // minimum speed, 0.5 at five sixths and 0 from the minimum on.
        minGasInput =
            engineRunning ? std::clamp(lerp(3.0f, 0.0f, speed / minimumSpeed), 0.0f, 1.0f) : 0.0f;
    }
    checkRoad();
}

void HighwayVehicleController::checkRoad() {
    const engine::Rigidbody* body = rigidbody();
    if (!roadPooling || !body || body->isKinematic())
        return;
    // A car waiting for the start is slower than the stall speed and would be put back every
    // frame.
    if (const auto* run = VX_GamePlayHandler::Instance(); run && !run->gameStarted)
        return;
    const engine::Vec3 at = transform().position();
    // Only x and y are limited; z grows without end along the road.
    if (speed >= kStallSpeed && std::fabs(at.x) <= kRoadReach && std::fabs(at.y) <= kRoadReach)
        return;
    putBackOnRoad();
}

// Needs a rigidbody, which checkRoad has tested. The car lands mid-road, 10 further along and
// facing +z. Its spin is cleared and it rolls at half the minimum speed, where frameRules asks for
// full gas while the car has control and its engine runs.
void HighwayVehicleController::putBackOnRoad() {
    engine::Rigidbody& body = *rigidbody();
    const float z = transform().position().z;
    transform().setPositionAndRotation({0.0f, 2.0f, z + 10.0f},
                                       engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    body.setAngularVelocity(engine::Vec3(0.0f));
    body.setVelocity({0.0f, 0.0f, minimumSpeed * 0.5f});
}

float HighwayVehicleController::gateBrakeTorque(const vehicle::VehicleWheel& /*wheel*/,
                                                float torque) {
    // Brakes let go below the minimum speed, so braking alone can't hold the car under it.
    return speed >= minimumSpeed ? torque : 0.0f;
}

float HighwayVehicleController::steerWheel(vehicle::VehicleWheel& wheel, float plainAngle) {
    if (!roadPooling)
        return plainAngle;
    const float roadWidth = roadPooling->roadWidth;
    const float x = transform().position().x;
    const float correction = headingCorrection(transform().rotation());
    const float limit = currentSteerLimit();
    const float asked = limit * steerInput;
    float angle = wheel.steerAngle;
    // On the road, the heading correction and the player's steering share the limit: with limit
    // 10, yaw 6 and steering 0.5 the angle is -6 + 5 = -1. Past an edge only steering back towards
    // the road is added, so on the right the same input leaves -6. Exactly on an edge the wheel
    // keeps its angle.
    if (x > -roadWidth && x < roadWidth)
        angle = std::clamp(correction * kCorrectionDegrees + asked, -limit, limit);
    else if (x > roadWidth)
        angle = correction * kCorrectionDegrees + std::clamp(asked, -limit, 0.0f);
    else if (x < -roadWidth)
        angle = correction * kCorrectionDegrees + std::clamp(asked, 0.0f, limit);
    // Each call with a grounded wheel applies the helpers again, so their strength grows with the
    // number of such wheels.
    if (wheel.isGrounded() && useHelpersForHighway)
        steeringHelpers(correction, x, roadWidth);
    return angle;
}

void HighwayVehicleController::steeringHelpers(float correction, float x, float roadWidth) {
    engine::Rigidbody* body = rigidbody();
    if (!body)
        return;
    const float dt = engine::time().fixedDeltaTime();
    engine::Vec3 velocity = body->velocity();
    const bool inside = x > -roadWidth && x < roadWidth;
    // With little steering the sideways drift fades slowly, but only on the road.
    if (std::fabs(steerInput) <= kSteerDeadZone) {
        if (inside)
            velocity.x = lerp(velocity.x, 0.0f, dt * 0.5f);
    } else {
        float target = steerInput;
        // Past an edge, steering outwards aims for zero sideways speed instead of more.
        if (x >= roadWidth)
            target = std::clamp(steerInput, -1.0f, 0.0f);
        else if (x <= -roadWidth)
            target = std::clamp(steerInput, 0.0f, 1.0f);
        // At a step of 0.02 s the factor is 0.002, so full steering from rest adds 0.01 m/s a
        // call.
        velocity.x = lerp(velocity.x, target * kSidewaysSpeed, dt / 10.0f);
    }
    body->setVelocity(velocity);
    engine::Vec3 spin = body->angularVelocity();
    // The factor grows with speed, so a faster car is straightened sooner; lerp limits it to 1.
    spin.y = lerp(spin.y, correction, dt * speed / 100.0f);
    body->setAngularVelocity(spin);
}

}  // namespace gameplay
