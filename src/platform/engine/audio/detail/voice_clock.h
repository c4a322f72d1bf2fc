#pragma once
// Where a voice is in its clip when no mixer says so: the silent backend's
// voices, and OpenAL voices whose clip's samples have not arrived yet. Time
// runs with the real frame time at the voice's pitch; a clip that does not
// loop stops at its end.

#include "platform/engine/detail/internal_only.h"

#include <algorithm>
#include <cmath>

namespace engine {

struct VoiceClock {
    bool playing = false;
    double time = 0.0;  // seconds into the clip

    void start() {
        playing = true;
        time = 0.0;
    }
    void stop() {
        playing = false;
        time = 0.0;
    }
    void seek(float seconds, double length) {
        time = std::clamp(static_cast<double>(seconds), 0.0, length);
    }
    void advance(float seconds, float pitch, double length, bool loop) {
        if (!playing)
            return;
        time += static_cast<double>(seconds) * pitch;
        if (time < length)
            return;
        if (loop && length > 0.0)
            time = std::fmod(time, length);
        else
            stop();
    }
};

}  // namespace engine
