/*
 * Carries a car through its life: awake collects wheels and lamps and builds the drivetrain, start
 * sets the centre of mass and creates the sounds, then frames and physics steps take turns. update
 * settles the driver's inputs, lets the game's rules act on them and refreshes sound and wheel
 * models, while fixedUpdate turns the same input fields into forces. The pedals pass through
 * appliedThrottle and appliedBrake, which swap them in reverse.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/sound_factory.h"
#include "platform/vehicle/steering_limit.h"
#include "platform/vehicle/vehicle_settings.h"

namespace vehicle {

VehicleController::VehicleController() {
    // startEngine looks the routine up by this exact string, so both places must change together.
    onRoutine("StartEngine", &VehicleController::startEngineRoutine);
}

void VehicleController::awake() {
    rigidbody_ = getComponent<engine::Rigidbody>();
    // A missing body is only logged: speed then reads 0 and driveWheels returns before it applies
    // forces.
    if (!rigidbody_)
        engine::log("VehicleController on '" + name() +
                    "': no Rigidbody on the car, it cannot drive");
    findParts();
    // The engine and gearbox are set up from the tuning the car was made with.
    drivetrain_ = Drivetrain(engineSettings, gearboxSettings);
}

void VehicleController::findParts() {
    // Wheels assigned beforehand are kept in their order, which matters because wheelModels is
    // matched to them by index.
    if (wheels.empty()) {
        for (VehicleWheel* wheel : sceneObject().getComponentsInChildren<VehicleWheel>(true))
            wheels.emplace_back(wheel);
    }
    // The search runs only if both lists are empty, so assigning either one turns it off for both.
    // Reversing lights go into neither list.
    if (headLights.empty() && brakeLights.empty()) {
        for (VehicleLight* light : sceneObject().getComponentsInChildren<VehicleLight>(true)) {
            if (light->kind == LightKind::HeadLight)
                headLights.emplace_back(light);
            else if (light->kind == LightKind::BrakeLight)
                brakeLights.emplace_back(light);
        }
    }
}

void VehicleController::onEnable() {
    rulesEnabled();
}

void VehicleController::onDisable() {
    hornInput = false;
    rulesDisabled();
}

void VehicleController::start() {
    if (centerOfMass && rigidbody_)
        rigidbody_->setCenterOfMass(transform().inverseTransformPoint(centerOfMass->position()));
    setUpSounds();
    readControllerType();
}

void VehicleController::setUpSounds() {
    // A copy of a live car brings its sound objects along.
    if (!engineSound_ && engineClip)
        engineSound_ = &createAudioSource(sceneObject(), {.name = kEngineSourceName,
                                                          .clip = engineClip,
                                                          .volume = 0.0f,
                                                          .minDistance = 5.0f,
                                                          .maxDistance = placedUpTo(100.0f),
                                                          .loop = true,
                                                          .playNow = engineRunning});
    // Created even when no clip was chosen; updateSounds checks for a clip before it plays the
    // horn.
    if (!hornSound_)
        hornSound_ = &createAudioSource(sceneObject(), {.name = kHornSourceName,
                                                        .clip = chooseHornClip(),
                                                        .minDistance = 5.0f,
                                                        .maxDistance = placedUpTo(50.0f),
                                                        .loop = true});
}

void VehicleController::update() {
    refreshSpeed();
    // Overwritten every frame, so a car without control is held on its handbrake whatever other
    // code wrote before.
    if (!canControl) {
        gasInput = 0.0f;
        brakeInput = 0.0f;
        steerInput = 0.0f;
        handbrakeInput = 1.0f;
        boostInput = 1.0f;
        hornInput = false;
    } else if (VehicleSettings::instance().controllerType == ControllerType::Keyboard) {
        readKeyboard();
    }
    // The rules run after the inputs and before the sounds, so a changed input is heard in the
    // same frame.
    frameRules();
    updateSounds();
    updateWheelModels();
}

void VehicleController::fixedUpdate() {
    refreshSpeed();
    driveWheels(engine::time().fixedDeltaTime());
}

void VehicleController::refreshSpeed() {
    // Only motion along the nose counts: 10 m/s forwards gives 36 km/h, a pure sideways slide 0.
    speed = rigidbody_ ? glm::dot(rigidbody_->velocity(), transform().forward()) * 3.6f : 0.0f;
}

float VehicleController::currentSteerLimit() const {
    return steeringLimit(steerAngle, highSpeedSteerAngle, highSpeedSteerAngleAtSpeed, speed);
}

float VehicleController::appliedThrottle() const {
    // In reverse the brake pedal is the throttle, and minGasInput is left out.
    if (reversing())
        return std::clamp(brakeInput, 0.0f, 1.0f);
    return std::clamp(gasInput + minGasInput, 0.0f, 1.0f);
}

float VehicleController::appliedBrake() const {
    return std::clamp(reversing() ? gasInput : brakeInput, 0.0f, 1.0f);
}

void VehicleController::startEngine() {
    startRoutine("StartEngine");
}

engine::Routine VehicleController::startEngineRoutine() {
    if (engineStartClip)
        createAudioSource(sceneObject(), {.name = "Engine Start AudioSource",
                                          .clip = engineStartClip,
                                          .minDistance = 5.0f,
                                          .maxDistance = placedUpTo(50.0f),
                                          .playNow = true,
                                          .destroyAfterFinished = true});
    // engineRunning stays as it was during the wait, so after a stop the drivetrain gets no
    // running engine until it ends.
    co_await engine::wait(engineStartSeconds);
    engineRunning = true;
}

}  // namespace vehicle
