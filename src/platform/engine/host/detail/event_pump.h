#pragma once
// The event pump: takes every pending window event from SDL, hands each to
// the WindowEvents listeners (input) and notes what the window itself must
// do. Also the host's real-time clock for frame pacing.

#include "platform/engine/detail/internal_only.h"

namespace engine {

class EventPump {
  public:
    // What the window was asked to do; the runner clears what it has done.
    struct Requests {
        bool minimised = false;
        bool toggleFullscreen = false;  // F11, Alt+Enter
        bool screenshot = false;        // F12
        bool resized = false;
        bool closed = false;
    };

    // Handles every pending event.
    void poll();
    // While minimised: waits up to `milliseconds` for an event.
    void waitForEvent(int milliseconds);

    Requests& requests() { return requests_; }

  private:
    Requests requests_;
};

// Seconds on a monotonic clock, for frame times.
double hostSeconds();
// Gives the processor away for this long.
void hostSleep(double seconds);

}  // namespace engine
