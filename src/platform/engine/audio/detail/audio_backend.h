#pragma once
// What the audio system asks of a sound output. Two implementations: OpenAL
// Soft (a device, its null driver, or a loopback mixed into memory) and the
// silent backend, which keeps the same playback state and timing without
// mixing anything. Voices are small integer handles owned by the system.

#include "platform/engine/detail/internal_only.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/audio/audio_clip.h"

namespace engine {

struct VoiceParams {
    std::shared_ptr<AudioClip> clip;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // Non-spatial voices play at the listener, unattenuated and centred.
    bool spatial = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    glm::vec3 position{0.0f};
};

// World coordinates of the game (x right, y up, z forward).
struct ListenerParams {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float gain = 1.0f;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual std::string name() const = 0;
    virtual int createVoice() = 0;
    virtual void destroyVoice(int voice) = 0;
    // A different clip stops the voice.
    virtual void setParams(int voice, const VoiceParams& params) = 0;
    // From the start, also when already playing.
    virtual void play(int voice) = 0;
    virtual void stop(int voice) = 0;
    // True from play until stop or the end of a non-looping clip; a paused
    // voice still counts as playing.
    virtual bool isPlaying(int voice) const = 0;
    virtual float time(int voice) const = 0;
    virtual void setTime(int voice, float seconds) = 0;
    virtual void setListener(const ListenerParams& listener) = 0;
    // Holds every voice where it is; voices started meanwhile wait too.
    virtual void setPaused(bool paused) = 0;
    // Real seconds passed since the last call.
    virtual void advance(float seconds) = 0;
    // Gets the clip's samples ready to play before anything plays it.
    virtual void prepare(const std::shared_ptr<AudioClip>&) {}
    // Loopback only: interleaved stereo samples mixed since the last call.
    virtual std::vector<float> takeMixed() { return {}; }
};

std::unique_ptr<AudioBackend> makeSilentBackend();

}  // namespace engine
