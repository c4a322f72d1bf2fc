#pragma once
// A tiny step sequencer for the music loops: notes on a beat grid rendered
// into one mono signal that loops seamlessly (every note ends inside the loop).

#include <cstddef>
#include <vector>

#include "platform/engine/audio/clip_synth.h"

namespace content {

enum class Voice { Bass, Lead, Pad, Kick, Hat };

struct Note {
    float beat;    // start, in beats from the loop's start
    float beats;   // length in beats
    int semitone;  // from A4 (440 Hz); ignored by the drums
    Voice voice;
    float level = 1.0f;
};

// The length of a loop at the default sample rate, known before it is made.
std::size_t loopFrames(float bpm, int beats, int sampleRate = engine::synth::kDefaultRate);
engine::synth::Signal renderLoop(const std::vector<Note>& notes, float bpm, int beats);

}  // namespace content
