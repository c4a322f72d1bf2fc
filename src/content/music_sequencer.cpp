#include "content/music_sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

namespace content {

namespace {

float frequency(int semitone) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitone) / 12.0f);
}

// One sample of a voice `t` seconds into a note of `length` seconds.
float voiceSample(Voice voice, float hz, float t, float length, std::uint32_t& noise) {
    const float phase = std::fmod(hz * t, 1.0f);
    const float release = std::clamp((length - t) / 0.02f, 0.0f, 1.0f);
    const float attack = std::clamp(t / 0.005f, 0.0f, 1.0f);
    switch (voice) {
        case Voice::Bass: {
            const float saw = 2.0f * phase - 1.0f;
            const float sine = std::sin(glm::two_pi<float>() * phase);
            return (0.45f * saw + 0.55f * sine) * std::exp(-t * 2.5f) * attack * release;
        }
        case Voice::Lead: {
            const float square = phase < 0.5f ? 1.0f : -1.0f;
            return 0.35f * square * std::exp(-t * 4.0f) * attack * release;
        }
        case Voice::Pad: {
            const float swell = std::min(t / 0.3f, 1.0f);
            const float a = std::sin(glm::two_pi<float>() * phase);
            const float b = std::sin(glm::two_pi<float>() * std::fmod(hz * 1.005f * t, 1.0f));
            return 0.3f * (a + b) * swell * release;
        }
        case Voice::Kick: {
            const float sweep = 45.0f + 110.0f * std::exp(-t * 30.0f);
            return std::sin(glm::two_pi<float>() * sweep * t) * std::exp(-t * 9.0f) * release;
        }
        case Voice::Hat: {
            noise = noise * 1664525u + 1013904223u;
            const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
            return 0.35f * white * std::exp(-t * 60.0f) * release;
        }
    }
    return 0.0f;
}

}  // namespace

engine::synth::Signal renderLoop(const std::vector<Note>& notes, float bpm, int beats) {
    const float beatSeconds = 60.0f / bpm;
    engine::synth::Signal signal;
    const auto total = static_cast<std::size_t>(beatSeconds * static_cast<float>(beats) *
                                                static_cast<float>(signal.sampleRate));
    signal.samples.assign(total, 0.0f);
    std::uint32_t noise = 0x2545f491u;
    for (const Note& note : notes) {
        const float hz = frequency(note.semitone);
        const float length = note.beats * beatSeconds;
        const auto first = static_cast<std::size_t>(note.beat * beatSeconds *
                                                    static_cast<float>(signal.sampleRate));
        const auto count = static_cast<std::size_t>(length * static_cast<float>(signal.sampleRate));
        for (std::size_t i = 0; i < count && first + i < total; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(signal.sampleRate);
            signal.samples[first + i] += note.level * voiceSample(note.voice, hz, t, length, noise);
        }
    }
    for (float& s : signal.samples)
        s = std::tanh(s * 0.8f);
    return signal;
}

}  // namespace content
