/*
 * Builds mono signals sample by sample and turns them into clips. Tones and noise share one loop
 * that asks a wave function for its value at each sample's time; shaping and scaling change their
 * own copy of a signal, while mixing and joining build a new one. Levels may pass 1 along the way:
 * clamping waits for the conversion to 16-bit samples or a clip, so a loud mix can still be scaled
 * down with its peaks intact.
 */
#include "platform/engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine::synth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Signals are combined by sample index and nothing here resamples, so a second rate would play at
// the wrong speed and pitch.
void requireSameRate(const Signal& a, const Signal& b, const char* operation) {
    if (a.sampleRate != b.sampleRate) {
        throw std::invalid_argument(std::string("synth::") + operation + ": sample rates differ (" +
                                    std::to_string(a.sampleRate) + " and " +
                                    std::to_string(b.sampleRate) + ")");
    }
}

// Calls `wave` once per sample, in order, with the time in seconds. Noise ignores the time but
// relies on the order, as its state carries over from call to call.
template <class Wave>
Signal generate(float seconds, int sampleRate, Wave wave) {
    Signal s{sampleRate, std::vector<float>(frameCount(seconds, sampleRate))};
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        s.samples[i] = wave(static_cast<float>(i) / static_cast<float>(sampleRate));
    }
    return s;
}

}  // namespace

std::size_t frameCount(float seconds, int sampleRate) {
    if (sampleRate <= 0) {
        throw std::invalid_argument("synth: sample rate must be positive, got " +
                                    std::to_string(sampleRate));
    }
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(seconds >= 0.0f)) {
        throw std::invalid_argument("synth: duration must be zero or more seconds");
    }
    // Rounds to the nearest frame: 0.5 s at 44100 Hz gives 22050.
    return static_cast<std::size_t>(std::lround(seconds * static_cast<float>(sampleRate)));
}

Signal silence(float seconds, int sampleRate) {
    return Signal{sampleRate, std::vector<float>(frameCount(seconds, sampleRate), 0.0f)};
}

Signal sine(float hz, float seconds, float amplitude, int sampleRate) {
    return generate(seconds, sampleRate,
                    [=](float t) { return amplitude * std::sin(kTwoPi * hz * t); });
}

Signal square(float hz, float seconds, float amplitude, int sampleRate) {
    return generate(seconds, sampleRate, [=](float t) {
        // The fraction of the current cycle decides the sign: at 100 Hz, 0.004 s is 0.4 of a cycle
        // and positive, 0.007 s is 0.7 and negative.
        return std::fmod(t * hz, 1.0f) < 0.5f ? amplitude : -amplitude;
    });
}

Signal sweep(float fromHz, float toHz, float seconds, float amplitude, int sampleRate) {
    // Phase is the integral of the gliding frequency, so the tone has no clicks.
    const float rate = seconds > 0.0f ? (toHz - fromHz) / seconds : 0.0f;
    return generate(seconds, sampleRate, [=](float t) {
        // From 100 to 300 Hz over 2 s the rate is 100 Hz per second, so after 1 s the phase is 100
        // + 50 = 150 cycles.
        return amplitude * std::sin(kTwoPi * (fromHz * t + 0.5f * rate * t * t));
    });
}

Signal noise(float seconds, float amplitude, std::uint32_t seed, int sampleRate) {
    std::uint32_t state = seed ? seed : 0x9e3779b9u;  // xorshift must not start at 0
    return generate(seconds, sampleRate, [&](float) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1 before scaling: 2147483648 gives 0.
        return amplitude * (static_cast<float>(state) / 2147483648.0f - 1.0f);
    });
}

Signal shaped(Signal signal, const Envelope& e) {
    const float total = signal.seconds();
    const float releaseStart = std::max(0.0f, total - e.release);
    for (std::size_t i = 0; i < signal.samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(signal.sampleRate);
        float level;
        // With attack 0.1, decay 0.1, sustain 0.5 and release 0.2 on a 1 s signal, the level is
        // 0.5 at 0.05 s, 0.75 at 0.15 s and 0.25 at 0.9 s. An attack or decay of zero never enters
        // its branch, so nothing divides by zero.
        if (t < e.attack) {
            level = t / e.attack;
        } else if (t < e.attack + e.decay) {
            level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
        } else {
            level = e.sustain;
        }
        // Multiplies the level instead of replacing it, so in a signal too short for its envelope
        // the release overlaps the attack or decay without a jump.
        if (t >= releaseStart && e.release > 0.0f) {
            level *= std::max(0.0f, (total - t) / e.release);
        }
        signal.samples[i] *= level;
    }
    return signal;
}

Signal scaled(Signal signal, float gain) {
    for (float& v : signal.samples)
        v *= gain;
    return signal;
}

Signal mix(const Signal& a, const Signal& b) {
    requireSameRate(a, b, "mix");
    Signal out{a.sampleRate, std::vector<float>(std::max(a.samples.size(), b.samples.size()))};
    for (std::size_t i = 0; i < a.samples.size(); ++i)
        out.samples[i] += a.samples[i];
    for (std::size_t i = 0; i < b.samples.size(); ++i)
        out.samples[i] += b.samples[i];
    return out;
}

Signal concat(const Signal& a, const Signal& b) {
    requireSameRate(a, b, "concat");
    Signal out = a;
    out.samples.insert(out.samples.end(), b.samples.begin(), b.samples.end());
    return out;
}

std::vector<std::int16_t> toPcm16(const Signal& mono) {
    std::vector<std::int16_t> samples(mono.samples.size());
    std::transform(mono.samples.begin(), mono.samples.end(), samples.begin(), [](float v) {
        // The scale is the same on both sides, so -1 becomes -32767 and -32768 is never produced;
        // 0.5 becomes 16384.
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    return samples;
}

std::shared_ptr<AudioClip> toClip(std::string name, const Signal& mono) {
    std::vector<float> samples(mono.samples.size());
    std::transform(mono.samples.begin(), mono.samples.end(), samples.begin(),
                   [](float v) { return std::clamp(v, -1.0f, 1.0f); });
    return AudioClip::fromFloat(std::move(name), 1, mono.sampleRate, std::move(samples));
}

std::shared_ptr<AudioClip> toStereoClip(std::string name, const Signal& left, const Signal& right) {
    requireSameRate(left, right, "toStereoClip");
    if (left.samples.size() != right.samples.size()) {
        throw std::invalid_argument("synth::toStereoClip: '" + name +
                                    "' has channels of different lengths");
    }
    std::vector<float> samples(left.samples.size() * 2);
    for (std::size_t i = 0; i < left.samples.size(); ++i) {
        // Channels are interleaved, left first: frame 3 is at indices 6 and 7.
        samples[2 * i] = std::clamp(left.samples[i], -1.0f, 1.0f);
        samples[2 * i + 1] = std::clamp(right.samples[i], -1.0f, 1.0f);
    }
    return AudioClip::fromFloat(std::move(name), 2, left.sampleRate, std::move(samples));
}

}  // namespace engine::synth
