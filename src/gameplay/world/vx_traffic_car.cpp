/*
 * Drives a traffic car through a few shared values. Trigger contacts write distance, fixedUpdate
 * turns it into a desired speed and a velocity, and changeLanes leaves a steering angle that the
 * next fixed step turns towards. A collision sets immobilized_, which ends steering and lets the
 * speed fade until OnReAligned clears it. update looks after lights, wheel spin and the spawn
 * protection clock. awake has to come first, because it stores the base speed and builds the
 * trigger volume that distance readings come from.
 */
#include "gameplay/world/vx_traffic_car.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "gameplay/camera/car_camera.h"
#include "gameplay/common/interpolation.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/world/vx_traffic_pooling.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/vehicle.h"

namespace gameplay {

namespace {

constexpr float kLaneChangeSteer = 5.0f;  // degrees
constexpr float kLaneTolerance = 0.5f;
// Signals are lit for the first half second of a one-second cycle.
constexpr float kBlinkOn = 0.5f;
constexpr float kBlinkPeriod = 1.0f;

bool twoWay() {
    return VX_GamePlayHandler::currentMode() == VX_GamePlayHandler::Mode::TwoWay;
}

engine::Quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), engine::Vec3(0.0f, 1.0f, 0.0f));
}

void setLayerBelow(engine::SceneObject& object, int layer) {
    object.setLayer(layer);
    for (const auto& child : object.children())
        setLayerBelow(*child, layer);
}

// The layer index of a one-layer mask (its highest set bit).
int layerOfMask(std::uint32_t mask) {
    // A mask of 512 gives 9. The caller must rule out 0, whose logarithm is minus infinity and has
    // no valid int value.
    return static_cast<int>(std::log2(static_cast<double>(mask)));
}

void forceVertex(const std::vector<engine::Ref<engine::Light>>& lights) {
    for (const auto& light : lights) {
        if (light)
            light->setRenderMode(engine::LightRenderMode::ForceVertex);
    }
}

// Closes the fraction t of the gap to the target per call, so lights fade instead of switching; a
// frame of 0.02 s gives t = 0.2.
void easeLights(const std::vector<engine::Ref<engine::Light>>& lights, float target, float t) {
    for (const auto& light : lights) {
        if (light)
            light->setIntensity(std::max(0.0f, lerp(light->intensity(), target, t)));
    }
}

}  // namespace

VX_TrafficCar::VX_TrafficCar() {
    // start() schedules SpeedUp and ChangeLines by these same strings, so a renamed message must
    // change in both places.
    onMessage("SpeedUp", &VX_TrafficCar::SpeedUp);
    onMessage("ChangeLines", &VX_TrafficCar::ChangeLines);
    onMessage("OnReAligned", &VX_TrafficCar::OnReAligned);
}

void VX_TrafficCar::awake() {
    rigid_ = getComponent<engine::Rigidbody>();
    if (!rigid_) {
        engine::log("VX_TrafficCar: '" + sceneObject().name() + "' has no rigid body");
        return;
    }
    rigid_->setDrag(1.0f);
    rigid_->setAngularDrag(4.0f);
    rigid_->setMaxAngularVelocity(2.5f);
    for (engine::Light* light : sceneObject().getComponentsInChildren<engine::Light>(true)) {
        light->setRenderMode(engine::LightRenderMode::ForceVertex);
        light->setCullingMask(0u);
    }
    distance = kFreeRoad;
    // A collider assigned beforehand wins; the search through the children is only a fallback.
    if (!bodyCollider)
        bodyCollider = sceneObject().getComponentInChildren<engine::BoxCollider>(true);
    if (!bodyCollider) {
        engine::log("VX_TrafficCar: '" + sceneObject().name() + "' has no box collider");
        return;
    }
    buildTriggerVolume();
    const VX_GamePlayHandler* run = VX_GamePlayHandler::Instance();
    const auto lighting = run ? run->dayOrNight : VX_GamePlayHandler::DayOrNight::Day;
    headlightsOn_ = lighting == VX_GamePlayHandler::DayOrNight::Night ||
                    lighting == VX_GamePlayHandler::DayOrNight::Rainy;
    addEngineSound();
    // The car can slide in the ground plane and turn about the vertical axis, but cannot lift,
    // pitch or roll.
    rigid_->setConstraints(engine::RigidbodyConstraints::FreezePositionY |
                           engine::RigidbodyConstraints::FreezeRotationX |
                           engine::RigidbodyConstraints::FreezeRotationZ);
    // Keeps the starting value apart, because OnReAligned overwrites maximumSpeed. Drawing from
    // the last result instead would make the car faster with each placement.
    _maximumSpeed = maximumSpeed;
    // Comes after the trigger volume is built, since that object gets a layer here too.
    putOnLayers();
}

void VX_TrafficCar::buildTriggerVolume() {
    const engine::BoxCollider& body = *bodyCollider;
    engine::SceneObject& volume =
        sceneObject().scene()->createObject("TriggerVolume", &transform());
    volume.transform().setPositionAndRotation(body.bounds().center, body.transform().rotation());
    // With the body's scale copied, the sizes below can be given in the body collider's own local
    // units.
    volume.transform().setLocalScale(body.transform().localScale());
    auto& box = volume.addComponent<engine::BoxCollider>();
    box.setTrigger(true);
    const engine::Vec3 size = body.size();
    const engine::Vec3 centre = body.center();
    box.setSize({1.5f * size.x, size.y, 4.0f * size.z});
    // The centre moves forward by one and a half body lengths, so the volume starts at the rear
    // and reaches ahead. For a body 4 long centred on 0, the box is 16 long, centred on 6, and
    // spans -2 to 14.
    box.setCenter({centre.x, 0.0f, centre.z + 2.0f * size.z - 0.5f * size.z});
    triggerCollider = &box;
}

void VX_TrafficCar::addEngineSound() {
    engine::AudioSource& source = vehicle::createAudioSource(sceneObject(), {.name = "Engine Sound",
                                                                             .clip = engineSound,
                                                                             .minDistance = 2.0f,
                                                                             .maxDistance = 5.0f,
                                                                             .loop = true,
                                                                             .playNow = true});
    engineSoundSource_ = &source;
    engine::Transform& placed = source.transform();
    if (const auto* camera = engine::runtime().findObjectOfType<CarCamera>()) {
        // Puts the sound at the camera's offset from the car, height up and distance back; without
        // a camera it stays where it was created.
        placed.setLocalPosition({placed.localPosition().x, camera->height, -camera->distance});
    }
    source.pitch = 1.5f;
}

void VX_TrafficCar::putOnLayers() {
    const std::uint32_t mask = VX_CorvaneProperties::Instance().trafficCarsLayer;
    // A zero mask names no layer, so the objects keep the ones they have.
    if (mask != 0u)
        setLayerBelow(sceneObject(), layerOfMask(mask));
    // The volume is a child and was just given the body layer, so its own layer must be set
    // afterwards.
    if (triggerCollider) {
        if (const auto volumeLayer = gameLayerIndex("TrafficCarVolume"))
            triggerCollider->sceneObject().setLayer(*volumeLayer);
    }
}

void VX_TrafficCar::start() {
    invokeRepeating("SpeedUp", 4.0f, 4.0f);
    engine::Random& random = engine::random();
    // The delay and the interval are drawn separately per car, which keeps cars from changing
    // lanes in step.
    const int firstChange = random.range(15, 45);
    const int changeEvery = random.range(15, 45);
    invokeRepeating("ChangeLines", static_cast<float>(firstChange),
                    static_cast<float>(changeEvery));
    forceVertex(headLights);
    forceVertex(brakeLights);
    forceVertex(signalLights);
}

void VX_TrafficCar::update() {
    const float dt = engine::time().deltaTime();
    spawnProtection_ += dt;
    updateLights(dt);
    for (const auto& wheel : wheelModels) {
        wheelRotation_ += desiredSpeed_ * 20.0f * dt;
        if (wheel)
            wheel->setLocalEulerAngles({wheelRotation_, 0.0f, 0.0f});
    }
}

void VX_TrafficCar::updateLights(float dt) {
    signalTimer_ += dt;
    // Worked out once before the loop, so resetting the timer at the first light does not change
    // this frame's value for the others.
    const float blink = signalTimer_ < kBlinkOn ? 1.0f : 0.0f;
    for (const auto& light : signalLights) {
        if (signalsOn_ == SignalsOn::Off) {
            if (light)
                light->setIntensity(0.0f);
            continue;
        }
        if (light) {
            // The sign of the light's local x tells its side: negative is left, positive is right.
            // A light at exactly 0 blinks only with the hazards.
            const float side = light->transform().localPosition().x;
            const bool lit = signalsOn_ == SignalsOn::All ||
                             (signalsOn_ == SignalsOn::Left && side < 0.0f) ||
                             (signalsOn_ == SignalsOn::Right && side > 0.0f);
            if (lit)
                light->setIntensity(blink);
        }
        if (signalTimer_ >= kBlinkPeriod)
            signalTimer_ = 0.0f;
    }
    const float t = dt * 10.0f;
    easeLights(headLights, headlightsOn_ ? 0.5f : 0.0f, t);
    // Brake lights double as tail lights: full when braking, 0.3 with the headlights on, otherwise
    // dark.
    easeLights(brakeLights, brakingOn_ ? 1.0f : (headlightsOn_ ? 0.3f : 0.0f), t);
}

void VX_TrafficCar::fixedUpdate() {
    if (!rigid_)
        return;
    const float dt = engine::time().fixedDeltaTime();
    if (immobilized_) {
        desiredSpeed_ = lerp(desiredSpeed_, 0.0f, dt);
    } else {
        // No speed at 10 or less, rising evenly to full at 60. With maximumSpeed 10, a distance of
        // 35 gives 5, and the free-road value of 50 gives 8.
        desiredSpeed_ = maximumSpeed * clamp01((distance - 10.0f) / 50.0f);
    }
    brakingOn_ = distance < kFreeRoad;
    // In two-way mode or after a crash the car keeps its facing and ignores lane requests.
    const bool steering = !immobilized_ && !twoWay();
    // The comparison below takes the absolute dot product because a quaternion and its negative
    // are the same rotation.
    engine::Quat facing = transform().rotation();
    // Writing an unchanged rotation would count as a teleport.
    if (steering && std::fabs(glm::dot(facing, steeringAngle_)) < 1.0f - 1e-7f) {
        facing = lerpRotation(facing, steeringAngle_, dt * 3.0f);
        transform().setRotation(facing);
    }
    const engine::Vec3 forward = facing * engine::Vec3(0.0f, 0.0f, 1.0f);
    // Blends towards the wanted velocity instead of setting it, so a push from a contact fades
    // over several steps.
    rigid_->setVelocity(slerpVector(rigid_->velocity(), forward * desiredSpeed_, dt * 3.0f));
    rigid_->setAngularVelocity(
        slerpVector(rigid_->angularVelocity(), engine::Vec3(0.0f), dt * 10.0f));
    if (steering)
        changeLanes();
}

// Relies on the lane markers being ordered by rising x, since going left means both a lower index
// and a smaller x.
void VX_TrafficCar::changeLanes() {
    const VX_TrafficPooling* pool = VX_TrafficPooling::Instance();
    // Without a pool the count is 0, so onALane is false and laneX, which uses the pool unchecked,
    // is not called.
    const int laneCount = pool ? static_cast<int>(pool->lines.size()) : 0;
    auto laneX = [&](int lane) {
        const auto& marker = pool->lines[static_cast<std::size_t>(lane)];
        return marker ? marker->position().x : 0.0f;
    };
    // A lane outside the markers (none placed yet) changes nothing.
    const bool onALane = currentLine >= 0 && currentLine < laneCount;
    if (changingLines == ChangingLines::Straight) {
        // Identity faces along world +z, so a car that has just finished a change straightens over
        // the following steps.
        steeringAngle_ = engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const float x = transform().position().x;
    switch (changingLines) {
        case ChangingLines::Straight:
            break;
        case ChangingLines::Left:
            // A request to leave the leftmost lane, or from an unknown lane, is dropped.
            if (!onALane || currentLine == 0) {
                changingLines = ChangingLines::Straight;
            } else if (x > laneX(currentLine - 1) + kLaneTolerance) {
                steeringAngle_ = yaw(-kLaneChangeSteer);
                signalsOn_ = SignalsOn::Left;
            } else {
                signalsOn_ = SignalsOn::Off;
                currentLine -= 1;
                changingLines = ChangingLines::Straight;
            }
            break;
        case ChangingLines::Right:
            if (!onALane || currentLine == laneCount - 1) {
                changingLines = ChangingLines::Straight;
            } else if (x < laneX(currentLine + 1) - kLaneTolerance) {
                steeringAngle_ = yaw(kLaneChangeSteer);
                signalsOn_ = SignalsOn::Right;
            } else {
                signalsOn_ = SignalsOn::Off;
                currentLine += 1;
                changingLines = ChangingLines::Straight;
            }
            break;
    }
}

void VX_TrafficCar::onTriggerStay(engine::Collider& other) {
    if (other.isTrigger())
        return;
    // One bit is compared with the whole mask, so the setting must hold exactly one layer.
    const std::uint32_t mask = VX_CorvaneProperties::Instance().trafficCarsLayer;
    if (engine::layerBit(other.sceneObject().layer()) != mask)
        return;
    // Measured between transform positions, not bumpers, so the stopping distance of 10 includes
    // part of both cars. With several cars inside, the last one reported counts.
    distance = glm::distance(transform().position(), other.transform().position());
}

void VX_TrafficCar::onCollisionEnter(const engine::Collision&) {
    // Contacts in the first half second after a placement are ignored, so an overlap on arrival
    // does not count as a crash.
    if (!immobilized_ && spawnProtection_ >= kSpawnProtection) {
        immobilized_ = true;
        signalsOn_ = SignalsOn::All;
    }
}

void VX_TrafficCar::SpeedUp() {
    // Nothing else resets the reading when the car ahead leaves the volume. This repeating call
    // clears it, and a car still inside writes it again at its next trigger contact.
    distance = kFreeRoad;
}

void VX_TrafficCar::ChangeLines() {
    // A change under way is finished first, otherwise the target lane could flip halfway across.
    if (changingLines != ChangingLines::Straight)
        return;
    changingLines = engine::random().range(0, 2) == 0 ? ChangingLines::Left : ChangingLines::Right;
}

// Readies a car for reuse after it is moved: crash state, motion, signals and any unfinished lane
// change are cleared. currentLine is not touched, so it must be set to match the new place.
void VX_TrafficCar::OnReAligned() {
    spawnProtection_ = 0.0f;
    immobilized_ = false;
    if (rigid_) {
        rigid_->setVelocity(engine::Vec3(0.0f));
        rigid_->setAngularVelocity(engine::Vec3(0.0f));
    }
    signalsOn_ = SignalsOn::Off;
    changingLines = ChangingLines::Straight;
    // Drawn from the stored base, so a base of 10 gives a speed between 10 and 15 at every
    // placement.
    maximumSpeed = engine::random().range(_maximumSpeed, 1.5f * _maximumSpeed);
    distance = kFreeRoad;
}

}  // namespace gameplay
