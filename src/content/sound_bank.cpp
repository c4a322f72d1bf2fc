#include "content/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/music_sequencer.h"
#include "platform/engine/asset_registry.h"
#include "platform/engine/audio.h"

namespace content {

namespace synth = engine::synth;

namespace {

// A loop of whole cycles of each partial, so that it repeats without a click,
// peaking near `level`.
synth::Signal engineLoop(float level) {
    synth::Signal s = synth::scaled(synth::square(60.0f, 1.0f), 0.25f);
    s = synth::mix(s, synth::scaled(synth::sine(120.0f, 1.0f), 0.35f));
    s = synth::mix(s, synth::scaled(synth::sine(30.0f, 1.0f), 0.3f));
    s = synth::mix(s, synth::scaled(synth::sine(181.0f, 1.0f), 0.12f));
    return synth::scaled(synth::mix(s, synth::noise(1.0f, 0.04f, 7)), level);
}

// The mix's levels. The player's engine plays at the listener, at full volume
// under full throttle: it sits under the music and the crash. Every traffic
// car's engine sounds at two fifths of its volume however far away it is (it
// stops fading five metres off), so the road full of them is quieter still.
constexpr float kPlayerEngineLevel = 0.45f;
constexpr float kTrafficEngineLevel = 0.12f;

synth::Signal horn() {
    return synth::mix(synth::scaled(synth::square(400.0f, 0.5f), 0.3f),
                      synth::scaled(synth::square(502.0f, 0.5f), 0.3f));
}

synth::Signal siren() {
    return synth::concat(synth::sweep(650.0f, 1300.0f, 0.8f, 0.6f),
                         synth::sweep(1300.0f, 650.0f, 0.8f, 0.6f));
}

synth::Signal nearMiss() {
    const synth::Signal whoosh =
        synth::shaped(synth::noise(0.45f, 0.5f, 11), {0.12f, 0.1f, 0.5f, 0.2f});
    const synth::Signal chime =
        synth::shaped(synth::sweep(900.0f, 1500.0f, 0.45f, 0.35f), {0.005f, 0.1f, 0.4f, 0.3f});
    return synth::mix(whoosh, chime);
}

synth::Signal explosion() {
    const synth::Signal rumble =
        synth::shaped(synth::noise(1.6f, 0.9f, 23), {0.005f, 0.4f, 0.35f, 1.1f});
    const synth::Signal thump =
        synth::shaped(synth::sweep(90.0f, 30.0f, 1.6f, 0.8f), {0.002f, 0.3f, 0.3f, 1.2f});
    return synth::mix(rumble, thump);
}

synth::Signal click() {
    return synth::shaped(synth::sine(1400.0f, 0.05f, 0.6f), {0.001f, 0.0f, 1.0f, 0.045f});
}

synth::Signal slide() {
    return synth::mix(
        synth::shaped(synth::noise(0.22f, 0.3f, 5), {0.05f, 0.0f, 1.0f, 0.15f}),
        synth::shaped(synth::sweep(300.0f, 700.0f, 0.22f, 0.2f), {0.02f, 0.0f, 1.0f, 0.15f}));
}

// One tick per loop: the loop plays while a number counts.
synth::Signal countingTick() {
    return synth::concat(
        synth::shaped(synth::sine(2000.0f, 0.02f, 0.4f), {0.001f, 0.0f, 1.0f, 0.018f}),
        synth::silence(0.05f));
}

synth::Signal bombBeep() {
    return synth::shaped(synth::square(1050.0f, 0.09f, 0.5f), {0.002f, 0.0f, 1.0f, 0.02f});
}

// A crunch: a noise burst over a falling thump, with a metallic ring.
synth::Signal impact() {
    const synth::Signal crunch =
        synth::shaped(synth::noise(0.55f, 0.9f, 31), {0.002f, 0.08f, 0.85f, 0.4f});
    const synth::Signal thump =
        synth::shaped(synth::sweep(140.0f, 45.0f, 0.55f, 0.9f), {0.002f, 0.1f, 0.8f, 0.4f});
    const synth::Signal ring =
        synth::shaped(synth::sine(1830.0f, 0.55f, 0.18f), {0.002f, 0.05f, 0.3f, 0.45f});
    // Under full scale with the race's loops playing beneath it.
    return synth::scaled(synth::mix(synth::mix(crunch, thump), ring), 0.55f);
}

// Rushing air; tyre roar (noise over a low hum of whole cycles); the boost's
// hiss over a rising whine of whole cycles. All loop without a click worth hearing.
synth::Signal windLoop() {
    return synth::noise(2.0f, 0.5f, 41);
}

synth::Signal tyreLoop() {
    return synth::mix(synth::noise(1.0f, 0.35f, 43), synth::sine(85.0f, 1.0f, 0.25f));
}

synth::Signal boostLoop() {
    return synth::mix(synth::noise(1.0f, 0.4f, 47), synth::sine(640.0f, 1.0f, 0.12f));
}

synth::Signal countdownBeep(float hz, float seconds) {
    return synth::shaped(
        synth::mix(synth::sine(hz, seconds, 0.5f), synth::sine(hz * 2.0f, seconds, 0.12f)),
        {0.004f, 0.0f, 1.0f, seconds * 0.6f});
}

struct Chord {
    int root;  // semitones from A4
    bool minor;
};

// Two bars per chord: bass on eighths, kick on the beat, hats between, an
// arpeggio on top, a pad for the softer themes.
std::vector<Note> song(const std::vector<Chord>& chords, bool drive, bool pad) {
    std::vector<Note> notes;
    float bar = 0.0f;
    for (const Chord& chord : chords) {
        const std::array<int, 4> arpeggio = {0, chord.minor ? 3 : 4, 7, 12};
        for (int step = 0; step < 16; ++step) {
            const float beat = bar + static_cast<float>(step) * 0.5f;
            notes.push_back({beat, 0.45f, chord.root - 24 + (step % 4 == 3 ? 12 : 0), Voice::Bass,
                             drive ? 0.9f : 0.6f});
            if (step % 2 == 0)
                notes.push_back({beat, 0.5f, 0, Voice::Kick, drive ? 1.0f : 0.6f});
            else
                notes.push_back({beat, 0.2f, 0, Voice::Hat, 0.6f});
            if (drive || step % 2 == 0) {
                const int note = arpeggio[static_cast<std::size_t>(step % 4)];
                notes.push_back({beat, drive ? 0.4f : 0.9f, chord.root + note, Voice::Lead, 0.5f});
            }
        }
        if (pad) {
            for (int offset : {0, chord.minor ? 3 : 4, 7})
                notes.push_back({bar, 8.0f, chord.root - 12 + offset, Voice::Pad, 0.45f});
        }
        bar += 8.0f;
    }
    return notes;
}

// Every clip is made on demand, on a worker, when a sound output first needs
// it, and let go of once the output holds it: a silent run makes none. Its
// length is known beforehand (what its maker makes is checked against it).
void add(std::string_view name, std::size_t frames, synth::Signal (*make)()) {
    const std::string key(name);
    engine::assets<engine::AudioClip>().add(
        key, engine::AudioClip::madeOnDemand(key, 1, synth::kDefaultRate, frames,
                                             [make] { return synth::toPcm16(make()); }));
}

std::size_t frames(float seconds) {
    return synth::frameCount(seconds);
}

// The music loops take tens of milliseconds each to make.
void addMusic(std::string_view name, std::vector<Chord> chords, bool drive, bool pad, float bpm) {
    constexpr int kBeats = 32;
    const std::string key(name);
    engine::assets<engine::AudioClip>().add(
        key, engine::AudioClip::madeOnDemand(key, 1, synth::kDefaultRate, loopFrames(bpm, kBeats),
                                             [chords = std::move(chords), drive, pad, bpm] {
                                                 return synth::toPcm16(renderLoop(
                                                     song(chords, drive, pad), bpm, kBeats));
                                             }));
}

}  // namespace

void registerSounds() {
    auto& clips = engine::assets<engine::AudioClip>();
    if (clips.contains(std::string(kEngineLoopClip)))
        return;
    addMusic("VX_MenuTheme", {{-9, true}, {-4, false}, {3, false}, {-2, false}}, false, true,
             100.0f);
    addMusic("VX_RaceMusic_Overdrive", {{-12, true}, {-4, false}, {-9, false}, {-5, false}}, true,
             false, 132.0f);
    addMusic("VX_RaceMusic_NightDrive", {{-7, true}, {-2, false}, {-11, false}, {-4, false}}, false,
             true, 112.0f);
    addMusic("VX_RaceMusic_Redline", {{-10, true}, {-10, true}, {-6, false}, {-3, false}}, true,
             true, 144.0f);
    add(kEngineLoopClip, frames(1.0f), [] { return engineLoop(kPlayerEngineLevel); });
    add(kTrafficEngineLoopClip, frames(1.0f), [] { return engineLoop(kTrafficEngineLevel); });
    add(kHornClip, frames(0.5f), horn);
    add(kExplosionClip, frames(1.6f), explosion);
    add("VX_Siren", 2 * frames(0.8f), siren);
    add("VX_NearMiss", frames(0.45f), nearMiss);
    add("VX_ButtonClick", frames(0.05f), click);
    add("VX_LabelSlide", frames(0.22f), slide);
    add("VX_CountingPoints", frames(0.02f) + frames(0.05f), countingTick);
    add("VX_BombTimerBeep", frames(0.09f), bombBeep);
    add(kImpactClip, frames(0.55f), impact);
    add(kWindLoopClip, frames(2.0f), windLoop);
    add(kTyreLoopClip, frames(1.0f), tyreLoop);
    add(kBoostLoopClip, frames(1.0f), boostLoop);
    add(kCountdownBeepClip, frames(0.2f), [] { return countdownBeep(660.0f, 0.2f); });
    add(kCountdownGoClip, frames(0.45f), [] { return countdownBeep(1320.0f, 0.45f); });
}

}  // namespace content
