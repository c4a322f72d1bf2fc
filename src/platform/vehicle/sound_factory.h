#pragma once
// The one way the game makes sound objects: a child object of `parent`, at
// its origin, carrying a sound source. A source with a maximum distance above
// 0 is placed in the world (fading from minDistance to maxDistance); with 0 it
// plays flat at its volume (music, interface sounds). `playNow` starts it at
// once and again whenever it is re-enabled; `destroyAfterFinished` removes the
// object once the clip has played.

#include <memory>
#include <string>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"

namespace vehicle {

engine::AudioSource& createAudioSource(engine::SceneObject& parent, const std::string& name,
                                       float minDistance, float maxDistance, float volume,
                                       std::shared_ptr<engine::AudioClip> clip, bool loop,
                                       bool playNow, bool destroyAfterFinished);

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
