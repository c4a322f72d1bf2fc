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
