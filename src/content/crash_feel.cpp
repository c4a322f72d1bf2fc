/*
 * Gives the player's car its knocks and its crash. Each collision stores its speed and, if hard
 * enough, plays a sound and throws sparks; the run's crash event throws debris and sets crashed_,
 * after which update shakes the view, turns it to the wreck and blinks the hazard lamps. The
 * camera and the clocks are shared between those steps through the component's fields. Bits fly
 * under a FlyingBits object that moves, shrinks and finally destroys them.
 */
#include "content/crash_feel.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "content/car_looks.h"
#include "content/effect_parts.h"
#include "content/palette.h"
#include "content/sound_bank.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/vehicle.h"

namespace content {

namespace {

const glm::vec4 kAmber(1.0f, 0.55f, 0.08f, 1.0f);
const engine::Quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);
constexpr float kGravity = 9.81f;

// `count` bits of one look thrown from `at` (world) in a cone about `away`.
void throwBits(const engine::SceneObject& car, engine::Vec3 at, engine::Vec3 away, int count,
               float speed, const std::shared_ptr<engine::Material>& material, glm::vec3 size,
               float lifetime, const char* name) {
    // A car that is in no scene has its bits thrown in the active one.
    engine::Scene& scene = car.scene() ? *car.scene() : engine::runtime().activeScene();
    engine::SceneObject& burst = scene.createObject(name);
    burst.transform().setPosition(at);
    auto& bits = burst.addComponent<FlyingBits>();
    bits.lifetime = lifetime;
    auto mesh = engine::makeBox(size);
    // Its own numbers: the game's random sequence stays the game's.
    static std::minstd_rand random(20);
    const auto range = [&](float min, float max) {
        return std::uniform_real_distribution<float>(min, max)(random);
    };
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& bit = scene.createObject("Bit", &burst.transform());
        bit.addComponent<engine::MeshFilter>().setMesh(mesh);
        bit.addComponent<engine::MeshRenderer>().setSharedMaterial(material);
        // The upward share is never negative, so the spread lifts the bits as it scatters them.
        const engine::Vec3 spread(range(-1.0f, 1.0f), range(0.2f, 1.0f), range(-1.0f, 1.0f));
        // One velocity is added per child, in the same order, because FlyingBits pairs them by
        // index. Speeds vary from half of `speed` to all of it.
        bits.velocities.push_back((glm::normalize(away + spread) * range(0.5f, 1.0f)) * speed);
    }
}

std::shared_ptr<engine::Material> sparkMaterial() {
    static const auto material = additiveMaterial("Spark", {1.0f, 0.75f, 0.3f, 1.0f});
    return material;
}

}  // namespace

// Silent below kQuietestSpeed, then from 0.15 up to 1 at kLoudestSpeed. Midway between the two it
// gives 0.15 + 0.85 * 0.5 = 0.575. A zero also tells onCollisionEnter to throw no sparks.
float CrashFeel::impactVolume(float relativeSpeed) {
    if (relativeSpeed < kQuietestSpeed)
        return 0.0f;
    const float t = (relativeSpeed - kQuietestSpeed) / (kLoudestSpeed - kQuietestSpeed);
    return std::clamp(0.15f + 0.85f * t, 0.15f, 1.0f);
}

float CrashFeel::shakeAmplitude(float impactSpeed) {
    return 0.18f * std::clamp(impactSpeed / kLoudestSpeed, 0.0f, 1.0f);
}

void CrashFeel::onEnable() {
    crashedToken_ = gameplay::VX_GamePlayHandler::OnPlayerCrashed.subscribe([this] {
        const auto* run = gameplay::VX_GamePlayHandler::Instance();
        // The event belongs to the handler and not to one car, so each listener checks that the
        // player is its own car.
        if (run && run->player() == &sceneObject())
            onRunCrashed();
    });
}

// The subscription holds `this`, so it must end here. The offset and turn are kept by the camera,
// which would stay askew if they were not put back.
void CrashFeel::onDisable() {
    gameplay::VX_GamePlayHandler::OnPlayerCrashed.unsubscribe(crashedToken_);
    if (shaken_) {
        shaken_->setViewOffset(engine::Vec3(0.0f));
        shaken_->setViewTurn(kNoTurn);
    }
}

void CrashFeel::onCollisionEnter(const engine::Collision& collision) {
    const float speed = collision.relativeSpeed();
    // The crash may be told before or after this contact: the shake reads it as it runs.
    lastImpactSpeed_ = speed;
    const float volume = impactVolume(speed);
    if (volume <= 0.0f)
        return;
    // A collision may list no contacts; the car's position and straight up then stand in for the
    // point and normal.
    const engine::Vec3 at =
        collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    engine::AudioSource& sound = vehicle::createAudioSource(
        sceneObject(),
        {
            .name = kImpactSoundName,
            .clip = engine::assets<engine::AudioClip>().find(std::string(kImpactClip)),
            .volume = volume,
            .playNow = true,
            .destroyAfterFinished = true,
        });
    sound.transform().setPosition(at);
    // Harder knocks sound deeper.
    sound.pitch = 1.15f - 0.35f * volume;

    const engine::Vec3 away = collision.contacts.empty() ? engine::Vec3(0.0f, 1.0f, 0.0f)
                                                         : collision.contacts.front().normal;
    // The faintest audible knock, at volume 0.15, throws 5 sparks and the loudest 14.
    throwBits(sceneObject(), at, away, 4 + static_cast<int>(volume * 10.0f), 3.0f + speed * 0.4f,
              sparkMaterial(), glm::vec3(0.03f, 0.03f, 0.12f), 0.45f, "Sparks");
}

void CrashFeel::onRunCrashed() {
    // A repeated event must not restart the clocks or throw the debris again.
    if (crashed_)
        return;
    crashed_ = true;
    shakeClock_ = 0.0f;
    lookClock_ = 0.0f;
    // The main camera at the moment of the crash is kept, so the same one is shaken, turned and
    // later restored.
    shaken_ = engine::Camera::main();
    static const auto debris = litMaterial("Debris", glm::vec4(0.08f, 0.08f, 0.09f, 1.0f));
    throwBits(sceneObject(), transform().position() + engine::Vec3(0.0f, 0.6f, 1.8f),
              engine::Vec3(0.0f, 0.6f, 1.0f), 5, 5.0f, debris, glm::vec3(0.14f, 0.04f, 0.1f), 1.4f,
              "Debris");
}

void CrashFeel::shakeView() {
    if (shakeClock_ >= kShakeSeconds || !shaken_)
        return;
    // Unscaled time lets the shake run out even while game time is slowed or stopped.
    shakeClock_ += engine::time().unscaledDeltaTime();
    // Squared below, so halfway through a quarter of the strength remains. The step that passes
    // kShakeSeconds gives exactly 0, which leaves the camera with no offset before the early
    // return takes over.
    const float left = std::max(0.0f, 1.0f - shakeClock_ / kShakeSeconds);
    const float amplitude = shakeAmplitude(lastImpactSpeed_) * left * left;
    // Two unrelated wobbles, so it judders instead of swinging along a line.
    shaken_->setViewOffset(amplitude * engine::Vec3(std::sin(shakeClock_ * 71.0f),
                                                    0.7f * std::sin(shakeClock_ * 53.0f + 1.7f),
                                                    0.0f));
}

void CrashFeel::lookAtWreck() {
    if (!shaken_)
        return;
    // Just above the car's origin, so the wreck sits in the frame's middle.
    const engine::Vec3 wreck = transform().position() + engine::Vec3(0.0f, 0.5f, 0.0f);
    const engine::Vec3 toWreck = wreck - shaken_->viewPosition();
    // Too short a direction cannot be normalised, so the last turn is kept.
    if (glm::length(toWreck) < 0.01f)
        return;
    // This clock follows game time, unlike the shake's, and stops at kLookBackSeconds so that the
    // share stays at 1.
    lookClock_ = std::min(lookClock_ + engine::time().deltaTime(), kLookBackSeconds);
    const float t = lookClock_ / kLookBackSeconds;
    // Eases in and out: a quarter of the way through time, the turn is only about 0.16 done.
    const float share = t * t * (3.0f - 2.0f * t);
    const engine::Quat facing =
        glm::quatLookAtLH(glm::normalize(toWreck), engine::Vec3(0.0f, 1.0f, 0.0f));
    // The turn is relative to the camera's own rotation, so that rotation followed by the full
    // turn gives `facing`. It is worked out afresh each frame because the camera and the wreck may
    // both still move.
    const engine::Quat fullTurn = glm::inverse(shaken_->transform().rotation()) * facing;
    shaken_->setViewTurn(glm::slerp(kNoTurn, fullTurn, share));
}

void CrashFeel::update() {
    if (!crashed_)
        return;
    shakeView();
    lookAtWreck();
    // Blinks on the screen the board freezes too.
    hazardClock_ += engine::time().unscaledDeltaTime();
    // One blink on, one blink off: the remainder over two blinks is below one blink during the lit
    // half.
    const bool on = std::fmod(hazardClock_, kHazardBlinkSeconds * 2.0f) < kHazardBlinkSeconds;
    for (const auto& lamp : hazards) {
        if (lamp)
            lamp->setIntensity(on ? 1.4f : 0.0f);
    }
}

void FlyingBits::update() {
    const float dt = engine::time().deltaTime();
    age_ += dt;
    // Falls evenly to nothing over the lifetime, which must be above zero: 0.35 into 1.4 leaves a
    // scale of 0.75.
    const float shrink = std::max(0.0f, 1.0f - age_ / lifetime);
    // The smaller count keeps the index valid in both lists should they differ.
    const int count = std::min(transform().childCount(), static_cast<int>(velocities.size()));
    for (int i = 0; i < count; ++i) {
        engine::Vec3& v = velocities[static_cast<std::size_t>(i)];
        v.y -= kGravity * dt;
        engine::Transform& bit = transform().child(i);
        bit.setPosition(bit.position() + v * dt);
        // Turns the bit's z side along its flight, so the long sparks look like streaks. A bit
        // that is almost still has no direction to use and keeps its rotation.
        if (glm::length(v) > 0.01f)
            bit.setRotation(glm::quatLookAt(glm::normalize(v), engine::Vec3(0.0f, 1.0f, 0.0f)));
        bit.setLocalScale(engine::Vec3(shrink));
    }
    if (age_ >= lifetime)
        engine::runtime().destroy(sceneObject());
}

// `frontRight` is mirrored to all four corners about the car's origin: (0.8, 0.6, 2.1) also gives
// a rear left lamp at (-0.8, 0.6, -2.1). The lamps are handed to the component, whose update
// blinks them after a crash.
void addCrashFeel(engine::SceneObject& car, glm::vec3 frontRight) {
    auto& feel = car.addComponent<CrashFeel>();
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            const glm::vec3 at(x * frontRight.x, frontRight.y, z * frontRight.z);
            feel.hazards.push_back(&glowLamp(car, "Hazard Light", at, kAmber, 4.0f, 0.45f));
        }
    }
}

}  // namespace content
