#pragma once
// The audio subsystem: keeps every enabled AudioSource's voice in step with
// its component and places the active listener, once per frame. Its output
// is chosen when it is created:
//   Silent    no mixing; playback state and timing advance with the
//             unscaled frame time (headless runs and tests, the default);
//   Device    OpenAL Soft on the default device, else its null driver, else
//             silent, with one log line for a fallback;
//   Loopback  OpenAL Soft mixing into memory as frames advance, for tests
//             that listen to the result.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"

namespace engine {

class AudioBackend;
class AudioListener;
class AudioSource;

enum class AudioOutput { Silent, Device, Loopback };

class AudioSystem final : public Subsystem {
  public:
    static constexpr int kLoopbackRate = 44100;

    // The output the engine's AudioSystem opens when it is made; runners with
    // a window ask for the device before the first frame.
    static void setOutput(AudioOutput output);

    AudioSystem();
    ~AudioSystem() override;

    // The output that runs; a Device request may have become Silent.
    AudioOutput output() const { return output_; }
    const std::string& backendName() const { return backendName_; }
    // Loopback: interleaved stereo samples at kLoopbackRate mixed since the
    // last call (at most the last 10 seconds). Other outputs: empty.
    std::vector<float> takeMixed();

    // The most recently enabled listener that is still enabled.
    AudioListener* activeListener() const;

    void frameBegin() override;
    void frameRender() override;

  private:
    friend class AudioSource;
    friend class AudioListener;

    int addSource(AudioSource& source);
    void removeSource(int voice);
    void play(const AudioSource& source, int voice);
    void stop(int voice);
    bool isPlaying(int voice) const;
    float time(int voice) const;
    void setTime(int voice, float seconds);
    void listenerEnabled(AudioListener& listener);
    void listenerDisabled(AudioListener& listener);

    void pushSource(const AudioSource& source, int voice);
    void pushListener();
    void prepareEffects();
    // Once, when sound plays on an output that is heard but no listener is
    // enabled.
    void warnIfUnheard();

    std::unique_ptr<AudioBackend> backend_;
    AudioOutput output_ = AudioOutput::Silent;
    std::string backendName_;
    std::unordered_map<int, const AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    bool warnedNoListener_ = false;
    bool preparedEffects_ = false;
};

// The current engine's audio system, created on first use.
AudioSystem& audio();

}  // namespace engine
