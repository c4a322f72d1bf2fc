/*
 * Ties the component to a voice in the audio system: enabling takes one and disabling gives it
 * back. With id -1 there is no voice, so playback calls do nothing and queries answer false or 0.
 */
#include "platform/engine/audio/audio_source.h"

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/log.h"

namespace engine {

AudioSource::~AudioSource() {
    // A voice still held here means onDisable did not run. The system keeps a raw pointer to this
    // source and follows it every frame, so the entry has to go first.
    if (voice_.id < 0 || !Engine::exists())
        return;
    if (auto* system = Engine::current().findSubsystem<AudioSystem>())
        system->removeSource(voice_.id);
}

void AudioSource::onEnable() {
    voice_.id = audio().addSource(*this);
    if (playOnAwake && clip)
        play();
}

void AudioSource::onDisable() {
    if (voice_.id < 0)
        return;
    audio().removeSource(voice_.id);
    voice_.id = -1;
}

void AudioSource::play() {
    if (voice_.id < 0) {
        log("AudioSource on '" + name() + "': cannot play while disabled or inactive");
        return;
    }
    if (!clip) {
        log("AudioSource on '" + name() + "': play() without a clip");
        return;
    }
    audio().play(*this, voice_.id);
}

void AudioSource::stop() {
    if (voice_.id >= 0)
        audio().stop(voice_.id);
}

bool AudioSource::isPlaying() const {
    return voice_.id >= 0 && audio().isPlaying(voice_.id);
}

float AudioSource::time() const {
    return voice_.id >= 0 ? audio().time(voice_.id) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (voice_.id >= 0)
        audio().setTime(voice_.id, seconds);
}

}  // namespace engine
