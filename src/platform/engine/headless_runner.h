#pragma once
// Runs the frame loop without window, GL or sound device, at a fixed frame
// time and as fast as the CPU allows: tests, the demo run and benchmarks.

#include "platform/engine/engine.h"

namespace engine {

class HeadlessRunner {
  public:
    explicit HeadlessRunner(Engine& engine, float frameSeconds = 1.0f / 60.0f)
        : engine_(engine), frameSeconds_(frameSeconds) {}

    float frameSeconds() const { return frameSeconds_; }
    void setFrameSeconds(float seconds) { frameSeconds_ = seconds; }

    // Steps `frames` frames, or fewer if the game asks to quit.
    void step(int frames = 1);
    // Steps until `seconds` of real (unscaled) time have passed.
    void run(float seconds);
    // Steps until the condition holds or `maxFrames` ran; true if it held.
    template <class Condition>
    bool runUntil(Condition condition, int maxFrames) {
        for (int i = 0; i < maxFrames && !engine_.quitRequested(); ++i) {
            if (condition())
                return true;
            engine_.frame(frameSeconds_);
        }
        return condition();
    }

  private:
    Engine& engine_;
    float frameSeconds_;
};

}  // namespace engine
