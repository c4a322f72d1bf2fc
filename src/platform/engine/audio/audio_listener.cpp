/*
 * Registers the listener with the audio system while it is enabled; disabling copes with an absent
 * system.
 */
#include "platform/engine/audio/audio_listener.h"

#include "platform/engine/audio/audio_system.h"

namespace engine {

void AudioListener::onEnable() {
    audio().listenerEnabled(*this);
}

void AudioListener::onDisable() {
    if (auto* system = Engine::current().findSubsystem<AudioSystem>())
        system->listenerDisabled(*this);
}

}  // namespace engine
