#pragma once
// An engine whose audio system opens the given output, with the listener's
// process-wide volume and pause back at their defaults.

#include "platform/engine/audio.h"
#include "support/engine_fixture.h"

class AudioFixture : public testing_support::EngineFixture {
  protected:
    explicit AudioFixture(engine::AudioOutput output) { engine::AudioSystem::setOutput(output); }

    // A stopped source on a new object at `position`.
    engine::AudioSource& source(std::shared_ptr<engine::AudioClip> clip,
                                engine::Vec3 position = engine::Vec3(0.0f)) {
        auto& object = make("Source");
        object.transform().setPosition(position);
        auto& s = object.addComponent<engine::AudioSource>();
        s.playOnAwake = false;
        s.clip = std::move(clip);
        return s;
    }
    engine::AudioListener& listener() {
        return make("Listener").addComponent<engine::AudioListener>();
    }
};
