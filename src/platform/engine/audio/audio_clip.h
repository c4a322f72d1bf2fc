#pragma once
// A sound clip: immutable PCM samples (mono or stereo, 16-bit or float) at a
// sample rate. Clips are shared between sources; content registers them by
// name in engine::assets<AudioClip>().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    enum class Format { Pcm16, Float32 };

    // Interleaved samples (left, right, left, ... for stereo). Throws
    // std::invalid_argument for a channel count other than 1 or 2, a sample
    // rate that is not positive, or a sample count that is not a whole number
    // of frames.
    static std::shared_ptr<AudioClip> fromPcm16(std::string name, int channels, int sampleRate,
                                                std::vector<std::int16_t> samples);
    static std::shared_ptr<AudioClip> fromFloat(std::string name, int channels, int sampleRate,
                                                std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    Format format() const { return format_; }
    // Samples per channel.
    std::size_t frames() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }

    // The stored samples; only the vector of the clip's format is filled.
    const std::vector<std::int16_t>& pcm16() const { return pcm16_; }
    const std::vector<float>& floats() const { return floats_; }
    // One sample in -1..1, whatever the format.
    float sample(std::size_t frame, int channel) const;

  private:
    AudioClip(std::string name, int channels, int sampleRate, Format format, std::size_t samples);

    std::string name_;
    int channels_;
    int sampleRate_;
    Format format_;
    std::size_t frames_;
    std::vector<std::int16_t> pcm16_;
    std::vector<float> floats_;
};

}  // namespace engine
