/*
 * Holds a clip's samples, either given at creation or produced later by a maker. The private
 * constructor checks the format and fixes the frame count, and each factory then stores samples or
 * a maker. For a clip with a maker, samples may arrive through deliver or be made inside sample,
 * and can be released and made again. Both ways in check the length against the frame count.
 */
#include "platform/engine/audio/audio_clip.h"

#include <stdexcept>

#include "platform/engine/log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, Format format,
                     std::size_t samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), format_(format) {
    // Built from `name_`, as the parameter has already been moved from.
    const std::string what = "AudioClip '" + name_ + "': ";
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument(what + "channels must be 1 or 2, got " +
                                    std::to_string(channels));
    }
    if (sampleRate <= 0) {
        throw std::invalid_argument(what + "sample rate must be positive, got " +
                                    std::to_string(sampleRate));
    }
    // Five samples in stereo would leave half a frame. The channel check above also rules out a
    // division by zero here.
    if (samples % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument(what + std::to_string(samples) +
                                    " samples are not a whole number of stereo frames");
    }
    frames_ = samples / static_cast<std::size_t>(channels);
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int channels, int sampleRate,
                                                std::vector<std::int16_t> samples) {
    // The constructor is private, so make_shared cannot be used. It needs the sample count, so the
    // samples are moved in afterwards.
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), channels, sampleRate, Format::Pcm16, samples.size()));
    clip->pcm16_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, int channels, int sampleRate,
                                                std::vector<float> samples) {
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), channels, sampleRate, Format::Float32, samples.size()));
    clip->floats_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::madeOnDemand(std::string name, int channels, int sampleRate,
                                                   std::size_t frames, Pcm16Maker make) {
    if (!make)
        throw std::invalid_argument("AudioClip '" + name + "': no maker for its samples");
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, sampleRate,
                                                  Format::Pcm16,
                                                  frames * static_cast<std::size_t>(channels)));
    clip->make_ = std::move(make);
    return clip;
}

bool AudioClip::fits(const std::vector<std::int16_t>& samples) const {
    return samples.size() == frames_ * static_cast<std::size_t>(channels_);
}

bool AudioClip::ready() const {
    // Readiness is judged by length, so a clip of zero frames is ready without its maker being
    // called.
    return !make_ || fits(pcm16_);
}

void AudioClip::deliver(std::vector<std::int16_t> samples) {
    // A second delivery, or one that comes after sample has made the data itself, changes nothing.
    if (ready())
        return;
    if (!fits(samples)) {
        log("AudioClip '" + name_ + "': made " + std::to_string(samples.size()) +
            " samples instead of " + std::to_string(frames_ * static_cast<std::size_t>(channels_)) +
            "; it stays silent");
        return;
    }
    pcm16_ = std::move(samples);
}

void AudioClip::releaseSamples() {
    if (make_)
        pcm16_ = {};
}

// Const, yet it may run the maker and fill the mutable cache, so a first call can be slow and must
// not race with other use of the clip. Unlike deliver, it throws on a wrong length.
float AudioClip::sample(std::size_t frame, int channel) const {
    if (!ready()) {
        std::vector<std::int16_t> made = make_();
        if (!fits(made)) {
            throw std::logic_error("AudioClip '" + name_ + "': its maker gave " +
                                   std::to_string(made.size()) + " samples, not " +
                                   std::to_string(frames_ * static_cast<std::size_t>(channels_)));
        }
        pcm16_ = std::move(made);
    }
    // Samples are interleaved: frame 3, channel 1 of a stereo clip is index 7. An index past the
    // end throws std::out_of_range.
    const std::size_t index =
        frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    if (format_ == Format::Float32)
        return floats_.at(index);
    // -32768 maps to exactly -1, and 32767 to just under 1.
    return static_cast<float>(pcm16_.at(index)) / 32768.0f;
}

}  // namespace engine
