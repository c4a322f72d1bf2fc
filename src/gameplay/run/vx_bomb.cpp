/*
 * Runs a cycle timer in the physics step once the bomb is armed, and drives both the blinking
 * light and the beep from it. The player's scoring component, found above this object, owns the
 * armed flag and the health; they are only read here.
 */
#include "gameplay/run/vx_bomb.h"

#include <algorithm>

#include "gameplay/run/vx_player_handler.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "platform/vehicle.h"

namespace gameplay {

namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void VX_Bomb::start() {
    handler_ = getComponentInParent<VX_PlayerHandler>();
    const ClipRef& clip = VX_CorvaneProperties::Instance().bombTimerAudioClip;
    bombTimerAudioSource_ = &vehicle::createAudioSource(
        sceneObject(), {.name = "Bomb Timer AudioSource", .clip = clip.get(), .volume = 0.4f});
    bombLight_ = getComponentInChildren<engine::Light>(true);
    if (bombLight_)
        bombLight_->setIntensity(0.0f);
}

void VX_Bomb::fixedUpdate() {
    if (!handler_ || !handler_->bombTriggered)
        return;
    const float step = engine::time().fixedDeltaTime();
    // The timer runs faster as health falls: at 50 it gains 3 per second, so a cycle lasts a third
    // of a second.
    signalTimer_ += step * lerp(5.0f, 1.0f, handler_->bombHealth / 100.0f);
    if (bombLight_) {
        const float target = signalTimer_ < 0.5f ? 1.0f : 0.0f;
        // Lit for the first half of the cycle. With a 0.02 s step the factor is 1 and the light
        // switches at once; shorter steps fade it.
        bombLight_->setIntensity(lerp(bombLight_->intensity(), target, step * 50.0f));
    }
    if (signalTimer_ >= 1.0f) {
        signalTimer_ = 0.0f;
        if (bombTimerAudioSource_)
            bombTimerAudioSource_->play();
    }
}

}  // namespace gameplay
