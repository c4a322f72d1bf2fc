/*
 * Keeps time for voices without producing sound. setParams gives a voice its clip, play starts its
 * clock, and advance moves the clock on using the clip's length, the pitch and the loop flag.
 * isPlaying and time read that clock back.
 */
#include <unordered_map>

#include "platform/engine/audio/detail/audio_backend.h"
#include "platform/engine/audio/detail/voice_clock.h"

namespace engine {
namespace {

// Never needs a clip's samples: a clip made on demand stays unmade.
class SilentBackend final : public AudioBackend {
  public:
    std::string name() const override { return "silent"; }

    int createVoice() override {
        // Ids start at 1 and are not reused, so one kept after destroyVoice makes at() throw
        // instead of reaching a newer voice.
        voices_[++lastVoice_] = Voice{};
        return lastVoice_;
    }
    void destroyVoice(int voice) override { voices_.erase(voice); }

    void setParams(int voice, const VoiceParams& params) override {
        Voice& v = voices_.at(voice);
        // Compared before params is overwritten: a different clip stops the clock, while a change
        // of pitch or loop alone does not.
        if (v.params.clip != params.clip)
            v.clock.stop();
        v.params = params;
    }
    void play(int voice) override {
        Voice& v = voices_.at(voice);
        v.clock.start();
        // Set after start(), so that a voice without a clip does not report playing.
        v.clock.playing = v.params.clip != nullptr;
    }
    void stop(int voice) override { voices_.at(voice).clock.stop(); }
    bool isPlaying(int voice) const override { return voices_.at(voice).clock.playing; }
    float time(int voice) const override {
        return static_cast<float>(voices_.at(voice).clock.time);
    }
    void setTime(int voice, float seconds) override {
        Voice& v = voices_.at(voice);
        if (v.params.clip)
            v.clock.seek(seconds, v.params.clip->length());
    }
    void setListener(const ListenerParams&) override {}
    void setPaused(bool paused) override { paused_ = paused; }

    void advance(float seconds) override {
        // The playing flags stay as they are, so isPlaying can be true during a pause.
        if (paused_)
            return;
        for (auto& [id, v] : voices_) {
            if (v.params.clip) {
                v.clock.advance(seconds, v.params.pitch, v.params.clip->length(), v.params.loop);
            }
        }
    }

  private:
    struct Voice {
        VoiceParams params;
        VoiceClock clock;
    };
    std::unordered_map<int, Voice> voices_;
    int lastVoice_ = 0;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend() {
    return std::make_unique<SilentBackend>();
}

}  // namespace engine
