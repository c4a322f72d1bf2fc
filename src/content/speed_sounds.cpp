/*
 * Keeps three looping sources playing on the car from start() onwards, silent at first, so later
 * changes are only to volume and pitch. update() does nothing until the loops and the car's
 * controller are there, then turns the car's speed, wheel contact and boost state into levels.
 */
#include "content/speed_sounds.h"

#include <algorithm>
#include <string>

#include "content/sound_bank.h"
#include "platform/vehicle.h"

namespace content {

namespace {

engine::AudioSource& loop(engine::SceneObject& car, const char* name, std::string_view clip) {
    engine::AudioSource& source = vehicle::createAudioSource(
        car, {.name = name,
              .clip = engine::assets<engine::AudioClip>().find(std::string(clip)),
              .volume = 0.0f,
              .loop = true,
              .playNow = true});
    return source;
}

}  // namespace

float SpeedSounds::windLevel(float kmh) {
    const float t = std::clamp(kmh / kWindFullKmh, 0.0f, 1.0f);
    // Squaring holds the wind back at low speed: 130 km/h is half of kWindFullKmh, so the level is
    // 0.25.
    return t * t;
}

float SpeedSounds::tyreLevel(float kmh) {
    return std::clamp(kmh / kTyreFullKmh, 0.0f, 1.0f);
}

void SpeedSounds::start() {
    wind_ = &loop(sceneObject(), "Wind Sound", kWindLoopClip);
    tyres_ = &loop(sceneObject(), "Tyre Sound", kTyreLoopClip);
    boost_ = &loop(sceneObject(), "Boost Sound", kBoostLoopClip);
}

void SpeedSounds::update() {
    if (!car_)
        car_ = getComponent<vehicle::VehicleController>();
    const vehicle::VehicleController* car = car_.get();
    if (!car || !wind_ || !tyres_ || !boost_)
        return;
    // A negative speed counts as standing still.
    const float kmh = std::max(car->speed, 0.0f);
    const float wind = windLevel(kmh);
    wind_->volume = 0.55f * wind;
    wind_->pitch = 0.8f + 0.5f * wind;
    bool onRoad = false;
    for (const auto& wheel : car->wheels)
        onRoad = onRoad || (wheel && wheel->isGrounded());
    tyres_->volume = onRoad ? 0.3f * tyreLevel(kmh) : 0.0f;
    tyres_->pitch = 0.7f + 0.6f * tyreLevel(kmh);
    const bool boosting =
        car->boostInput > 1.0f && car->appliedThrottle() > 0.1f && car->engineRunning;
    // Swells in and out rather than switching.
    const float target = boosting ? 0.5f : 0.0f;
    // At 3 per second the full 0.5 takes about a sixth of a second, and the clamp stops the volume
    // exactly on its target.
    const float step = engine::time().deltaTime() * 3.0f;
    boost_->volume += std::clamp(target - boost_->volume, -step, step);
}

}  // namespace content
