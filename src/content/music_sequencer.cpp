/*
 * Turns a list of notes into one mono signal by adding every note into a shared buffer. renderLoop
 * sizes the buffer with loopFrames, converts beats to samples, and hands addNote a pointer to the
 * note's first sample. Each voice is an oscillator or noise source shaped by an attack, an
 * exponential decay and a short release. The sum goes through a soft limiter only once all notes
 * are in, since overlapping notes add up.
 */
#include "content/music_sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

namespace content {

namespace {

// Equal temperament: twelve semitones double the frequency, so -12 gives 220 Hz and 3 gives about
// 523 Hz.
float frequency(int semitone) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitone) / 12.0f);
}

// Exponent of the fall in loudness: a bass note at 2.5 is down to 37% after 0.4 s, a hat at 60 to
// 5% after 50 ms. A pad's zero makes its decay step exactly 1, so it holds its level.
float decayPerSecond(Voice voice) {
    switch (voice) {
        case Voice::Bass:
            return 2.5f;
        case Voice::Lead:
            return 4.0f;
        case Voice::Kick:
            return 9.0f;
        case Voice::Hat:
            return 60.0f;
        case Voice::Pad:
            break;
    }
    return 0.0f;
}

// A sine made by turning a unit vector a fixed angle each sample: a few
// multiplications instead of a sine each (doubles keep its length for the
// longest notes).
class Phasor {
  public:
    explicit Phasor(double cyclesPerSample)
        : turnCos_(std::cos(glm::two_pi<double>() * cyclesPerSample)),
          turnSin_(std::sin(glm::two_pi<double>() * cyclesPerSample)) {}
    float sine() const { return static_cast<float>(sin_); }
    void advance() {
        // The new cosine waits in a local because the sine's update still needs the old one.
        const double c = cos_ * turnCos_ - sin_ * turnSin_;
        sin_ = sin_ * turnCos_ + cos_ * turnSin_;
        cos_ = c;
    }

  private:
    double turnCos_, turnSin_;
    double cos_ = 1.0, sin_ = 0.0;
};

// Adds one note of `length` seconds to `out`, `count` samples from its start.
// Phases and decays advance by a step a sample rather than being worked out
// from the time: the loops are millions of samples, made at every start.
void addNote(const Note& note, float hz, float length, float rate, float* out, std::size_t count,
             std::uint32_t& noise) {
    const float dt = 1.0f / rate;
    const float decayStep = std::exp(-decayPerSecond(note.voice) * dt);
    const float phaseStep = hz * dt;
    const float turn = glm::two_pi<float>();
    Phasor tone(static_cast<double>(hz) * dt);
    // Half a percent sharp, so a pad at 440 Hz beats against its twin about 2.2 times a second.
    Phasor detuned(static_cast<double>(hz) * 1.005 * dt);
    float decay = 1.0f, phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        // Timed from the note's full length, not from `count`, so a note cut short by the loop's
        // end would stop without this fade.
        const float release = std::clamp((length - t) * 50.0f, 0.0f, 1.0f);  // 20 ms
        const float attack = std::min(t * 200.0f, 1.0f);                     // 5 ms
        float value = 0.0f;
        switch (note.voice) {
            case Voice::Bass:
                value = (0.45f * (2.0f * phase - 1.0f) + 0.55f * tone.sine()) * attack;
                break;
            case Voice::Lead:
                value = 0.35f * (phase < 0.5f ? 1.0f : -1.0f) * attack;
                break;
            case Voice::Pad:
                value = 0.3f * (tone.sine() + detuned.sine()) * std::min(t * (1.0f / 0.3f), 1.0f);
                break;
            case Voice::Kick:
                // The pitch starts at 155 Hz and settles at 45 Hz. It needs no attack because the
                // sine starts at zero.
                value = std::sin(turn * (45.0f + 110.0f * std::exp(-t * 30.0f)) * t);
                break;
            case Voice::Hat:
                // The state is shared by the whole loop, so successive hats differ, while the
                // fixed seed makes every render the same. The top 24 bits are scaled to -1 up to
                // just under 1.
                noise = noise * 1664525u + 1013904223u;
                value = 0.35f * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
                break;
        }
        out[i] += note.level * value * decay * release;
        decay *= decayStep;
        phase += phaseStep;
        phase -= std::floor(phase);
        tone.advance();
        detuned.advance();
    }
}

}  // namespace

// The fraction of a sample is dropped. At 120 bpm, 8 beats last 4 s, which is 176400 frames at
// 44100 Hz.
std::size_t loopFrames(float bpm, int beats, int sampleRate) {
    return static_cast<std::size_t>(60.0f / bpm * static_cast<float>(beats) *
                                    static_cast<float>(sampleRate));
}

engine::synth::Signal renderLoop(const std::vector<Note>& notes, float bpm, int beats) {
    const float beatSeconds = 60.0f / bpm;
    engine::synth::Signal signal;
    const std::size_t total = loopFrames(bpm, beats, signal.sampleRate);
    signal.samples.assign(total, 0.0f);
    std::uint32_t noise = 0x2545f491u;
    for (const Note& note : notes) {
        const float hz = frequency(note.semitone);
        const float length = note.beats * beatSeconds;
        const auto first = static_cast<std::size_t>(note.beat * beatSeconds *
                                                    static_cast<float>(signal.sampleRate));
        const auto count = static_cast<std::size_t>(length * static_cast<float>(signal.sampleRate));
        // Notes starting past the end are skipped and the rest are clipped to the buffer, so
        // addNote never writes outside it.
        if (first < total) {
            addNote(note, hz, length, static_cast<float>(signal.sampleRate),
                    signal.samples.data() + first, std::min(count, total - first), noise);
        }
    }
    // Squeezes any sum into -1 to 1 without hard clipping: a peak of 1 comes out at about 0.66.
    for (float& s : signal.samples)
        s = std::tanh(s * 0.8f);
    return signal;
}

}  // namespace content
