// What the driver sees and hears of the car each frame: engine sound, horn
// and the visible wheels.

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vehicle {

namespace {
// A flash of the high beams sounds the horn this long.
constexpr float kFlashHornSeconds = 0.35f;
}  // namespace

bool VehicleController::hornSounding() const {
    return hornInput || hornFlashLeft_ > 0.0f;
}

void VehicleController::beginWindDown() {
    const engine::AudioSource* sound = engineSound_.get();
    shutDown_ =
        ShutDown{std::max(engineWindDownSeconds, 0.0f), 0.0f,
                 sound ? sound->pitch : engineIdlePitch, sound ? sound->volume : engineIdleVolume};
}

void VehicleController::updateSounds() {
    const float dt = engine::time().deltaTime();
    if (highBeamHeadLightsOn && !highBeamWasOn_)
        hornFlashLeft_ = kFlashHornSeconds;
    else
        hornFlashLeft_ = std::max(0.0f, hornFlashLeft_ - dt);
    highBeamWasOn_ = highBeamHeadLightsOn;

    if (engine::AudioSource* horn = hornSound_.get()) {
        const bool sounding = hornSounding() && horn->clip && horn->isActiveAndEnabled();
        if (sounding && !horn->isPlaying())
            horn->play();
        else if (!sounding && horn->isPlaying())
            horn->stop();
    }

    // A stopped engine winds down instead of cutting out; started again, it
    // sounds as usual.
    if (engineRunning)
        shutDown_.reset();
    else if (!shutDown_ && engineSound_ && engineSound_->isPlaying())
        beginWindDown();
    if (shutDown_) {
        windDown();
        return;
    }
    if (engine::AudioSource* sound = engineSound_.get()) {
        const float revs = std::clamp(engineRpm / engineSettings.maxRpm, 0.0f, 1.0f);
        sound->pitch = engineIdlePitch + (engineMaxPitch - engineIdlePitch) * revs;
        const float throttle = appliedThrottle();
        sound->volume =
            engineRunning ? engineIdleVolume + (1.0f - engineIdleVolume) * throttle : 0.0f;
        if (engineRunning && !sound->isPlaying() && sound->isActiveAndEnabled())
            sound->play();
        else if (!engineRunning && sound->isPlaying())
            sound->stop();
    }
}

void VehicleController::windDown() {
    // Down to idle over the first 60 %, silent by the end.
    constexpr float kToIdle = 0.6f;
    ShutDown& down = *shutDown_;
    down.elapsed += engine::time().unscaledDeltaTime();
    const float t = down.seconds > 0.0f ? std::min(down.elapsed / down.seconds, 1.0f) : 1.0f;
    engine::AudioSource* sound = engineSound_.get();
    if (sound) {
        const float toIdle = std::min(t / kToIdle, 1.0f);
        sound->pitch = down.fromPitch + (engineIdlePitch - down.fromPitch) * toIdle;
        const float idleVolume = down.fromVolume + (engineIdleVolume - down.fromVolume) * toIdle;
        const float fade = t <= kToIdle ? 1.0f : 1.0f - (t - kToIdle) / (1.0f - kToIdle);
        sound->volume = idleVolume * fade;
    }
    if (t >= 1.0f && sound && sound->isPlaying())
        sound->stop();
}

void VehicleController::updateWheelModels() {
    const engine::Quat body = transform().rotation();
    const engine::Vec3 up = transform().up();
    const std::size_t count = std::min(wheels.size(), wheelModels.size());
    for (std::size_t i = 0; i < count; ++i) {
        VehicleWheel* wheel = wheels[i].get();
        engine::SceneObject* model = wheelModels[i].get();
        if (!wheel || !model)
            continue;
        const engine::Vec3 centre = wheel->transform().position() - up * wheel->springLength();
        // The model's x axis is its axle: steer about the car's up, spin about the axle.
        const engine::Quat rotation =
            body * glm::angleAxis(glm::radians(wheel->steerAngle), engine::Vec3(0, 1, 0)) *
            glm::angleAxis(glm::radians(wheel->spinAngle()), engine::Vec3(1, 0, 0));
        model->transform().setPositionAndRotation(centre, rotation);
    }
}

}  // namespace vehicle
