#pragma once
// A sound emitter on a scene object. Fields may change at any time; the audio
// system picks them up every frame. A spatial source sits at its object's
// position and fades as minDistance / distance up to maxDistance, beyond which
// it stays at that level; a non-spatial one plays centred at full volume.
// Stereo clips play as they are, never placed.

#include <memory>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace engine {

class AudioSource final : public Behaviour<AudioSource> {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed; also scales the clip's duration
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays the clip each time the source is enabled
    bool spatial = false;
    // Metres from the listener: full volume up to minDistance, fading out
    // towards maxDistance (spatial sources only).
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    ~AudioSource() override;

    // From the start of the clip. Logs a line and does nothing without a clip
    // or while the source is disabled or inactive.
    void play();
    void stop();
    // Until stop or the end of a non-looping clip, also while the listener is
    // paused.
    bool isPlaying() const;
    // Position in the clip, in seconds of the clip.
    float time() const;
    void setTime(float seconds);

    void onEnable() override;
    void onDisable() override;

  private:
    // A voice belongs to one component: a copy starts without one.
    struct VoiceSlot {
        int id = -1;
        VoiceSlot() = default;
        VoiceSlot(const VoiceSlot&) {}
        VoiceSlot& operator=(const VoiceSlot&) { return *this; }
    };
    VoiceSlot voice_;
};

}  // namespace engine
