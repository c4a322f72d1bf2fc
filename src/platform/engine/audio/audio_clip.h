#pragma once
// A sound clip: PCM samples (mono or stereo, 16-bit or float) at a sample
// rate. Clips are shared between sources; content registers them by name in
// engine::assets<AudioClip>().
//
// A clip may also be made on demand: its length is known from the start, its
// samples come from a maker when a sound output first needs them, on a worker
// thread, and until they arrive on the main thread the clip plays silence.
// Once an output holds its own copy, such a clip lets go of its samples; they
// are made again only when something asks for them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    enum class Format { Pcm16, Float32 };
    // Interleaved 16-bit samples; called on any thread, so it must not touch
    // the scene.
    using Pcm16Maker = std::function<std::vector<std::int16_t>()>;

    // Interleaved samples (left, right, left, ... for stereo). Throws
    // std::invalid_argument for a channel count other than 1 or 2, a sample
    // rate that is not positive, or a sample count that is not a whole number
    // of frames.
    static std::shared_ptr<AudioClip> fromPcm16(std::string name, int channels, int sampleRate,
                                                std::vector<std::int16_t> samples);
    static std::shared_ptr<AudioClip> fromFloat(std::string name, int channels, int sampleRate,
                                                std::vector<float> samples);
    // 16-bit samples of `frames` frames, made by `make` when needed. Throws
    // like the others, and for an empty maker.
    static std::shared_ptr<AudioClip> madeOnDemand(std::string name, int channels, int sampleRate,
                                                   std::size_t frames, Pcm16Maker make);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    Format format() const { return format_; }
    // Samples per channel.
    std::size_t frames() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }

    // The rest is for the main thread.

    bool madeOnDemand() const { return static_cast<bool>(make_); }
    const Pcm16Maker& maker() const { return make_; }
    // The samples are here (always, for a clip that is not made on demand).
    bool ready() const;
    // Made samples arriving; ignored when the clip already has its samples,
    // refused with a log line when their length is not the clip's.
    void deliver(std::vector<std::int16_t> samples);
    // A clip made on demand drops its samples (an output has them); others
    // keep theirs.
    void releaseSamples();

    // The stored samples; only the vector of the clip's format is filled, and
    // neither while the clip is not ready.
    const std::vector<std::int16_t>& pcm16() const { return pcm16_; }
    const std::vector<float>& floats() const { return floats_; }
    // One sample in -1..1, whatever the format. A clip made on demand that is
    // not ready makes its samples here and keeps them; std::logic_error when
    // its maker gives the wrong length.
    float sample(std::size_t frame, int channel) const;

  private:
    AudioClip(std::string name, int channels, int sampleRate, Format format, std::size_t samples);
    bool fits(const std::vector<std::int16_t>& samples) const;

    std::string name_;
    int channels_;
    int sampleRate_;
    Format format_;
    std::size_t frames_;
    Pcm16Maker make_;
    // A cache of the maker's output for clips made on demand.
    mutable std::vector<std::int16_t> pcm16_;
    std::vector<float> floats_;
};

}  // namespace engine
