#pragma once
// Sounds made in code: mono signals built from tones, noise and envelopes,
// then turned into clips. Content uses these for engine loops, horns and
// menu clicks; tests use them for known inputs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_clip.h"

namespace engine::synth {

constexpr int kDefaultRate = 44100;

// Mono samples in -1..1 at a sample rate.
struct Signal {
    int sampleRate = kDefaultRate;
    std::vector<float> samples;
    float seconds() const { return static_cast<float>(samples.size()) / sampleRate; }
};

// Samples in a signal of `seconds` (the length every signal below has; mix
// is as long as the longer one, concat the sum). Throws std::invalid_argument
// for a negative duration or a rate that is not positive.
std::size_t frameCount(float seconds, int sampleRate = kDefaultRate);

Signal silence(float seconds, int sampleRate = kDefaultRate);
Signal sine(float hz, float seconds, float amplitude = 1.0f, int sampleRate = kDefaultRate);
Signal square(float hz, float seconds, float amplitude = 1.0f, int sampleRate = kDefaultRate);
// A sine whose frequency glides linearly from `fromHz` to `toHz`.
Signal sweep(float fromHz, float toHz, float seconds, float amplitude = 1.0f,
             int sampleRate = kDefaultRate);
// White noise; the same seed gives the same samples.
Signal noise(float seconds, float amplitude = 1.0f, std::uint32_t seed = 1,
             int sampleRate = kDefaultRate);

// Attack, decay and release in seconds; sustain is a level 0..1 held between
// decay and release. Release ends at the end of the signal.
struct Envelope {
    float attack = 0.01f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.05f;
};
Signal shaped(Signal signal, const Envelope& envelope);
Signal scaled(Signal signal, float gain);
// Sample-wise sum, as long as the longer one. Rates must match.
Signal mix(const Signal& a, const Signal& b);
// `a` then `b`. Rates must match.
Signal concat(const Signal& a, const Signal& b);

// Samples are clamped to -1..1; 16-bit ones are rounded to the nearest step.
std::vector<std::int16_t> toPcm16(const Signal& mono);
// Samples are clamped to -1..1. Stereo needs both signals of the same rate
// and length.
std::shared_ptr<AudioClip> toClip(std::string name, const Signal& mono);
std::shared_ptr<AudioClip> toStereoClip(std::string name, const Signal& left, const Signal& right);

}  // namespace engine::synth
