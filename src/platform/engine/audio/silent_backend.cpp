#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/engine/audio/detail/audio_backend.h"

namespace engine {
namespace {

class SilentBackend final : public AudioBackend {
  public:
    std::string name() const override { return "silent"; }

    int createVoice() override {
        voices_[++lastVoice_] = Voice{};
        return lastVoice_;
    }
    void destroyVoice(int voice) override { voices_.erase(voice); }

    void setParams(int voice, const VoiceParams& params) override {
        Voice& v = voices_.at(voice);
        if (v.params.clip != params.clip) {
            v.playing = false;
            v.time = 0.0;
        }
        v.params = params;
    }
    void play(int voice) override {
        Voice& v = voices_.at(voice);
        v.time = 0.0;
        v.playing = v.params.clip != nullptr;
    }
    void stop(int voice) override {
        Voice& v = voices_.at(voice);
        v.playing = false;
        v.time = 0.0;
    }
    bool isPlaying(int voice) const override { return voices_.at(voice).playing; }
    float time(int voice) const override { return static_cast<float>(voices_.at(voice).time); }
    void setTime(int voice, float seconds) override {
        Voice& v = voices_.at(voice);
        if (!v.params.clip)
            return;
        v.time = std::clamp(static_cast<double>(seconds), 0.0,
                            static_cast<double>(v.params.clip->length()));
    }
    void setListener(const ListenerParams&) override {}
    void setPaused(bool paused) override { paused_ = paused; }

    void advance(float seconds) override {
        if (paused_)
            return;
        for (auto& [id, v] : voices_) {
            if (!v.playing)
                continue;
            const double length = v.params.clip->length();
            v.time += static_cast<double>(seconds) * v.params.pitch;
            if (v.time < length)
                continue;
            if (v.params.loop && length > 0.0) {
                v.time = std::fmod(v.time, length);
            } else {
                v.playing = false;
                v.time = 0.0;
            }
        }
    }

  private:
    struct Voice {
        VoiceParams params;
        bool playing = false;
        double time = 0.0;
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
