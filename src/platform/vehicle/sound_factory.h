#pragma once
// The one way the game makes sound objects: a child object of `parent`, at
// its origin, carrying a sound source.

#include <memory>
#include <string>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"

namespace vehicle {

struct SoundOptions {
    std::string name;  // of the new object
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1.0f;  // 0..1
    // Metres. A maximum above 0 places the source in the world, at full
    // volume up to minDistance and fading out towards maxDistance; 0 plays it
    // flat at its volume (music, interface sounds).
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    bool loop = false;
    // Starts it at once, and again whenever it is re-enabled.
    bool playNow = false;
    // Removes the object once the clip has played.
    bool destroyAfterFinished = false;
};

engine::AudioSource& createAudioSource(engine::SceneObject& parent, SoundOptions options);

// Removes its object once the sound source beside it has finished playing
// (or, if it never started, once its clip would have ended).
class RemoveWhenFinished final : public engine::Behaviour<RemoveWhenFinished> {
  public:
    void update() override;

  private:
    bool heard_ = false;
    float waited_ = 0.0f;
};

}  // namespace vehicle
