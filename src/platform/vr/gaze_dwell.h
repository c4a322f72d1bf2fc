#pragma once
// How long the gaze has rested on one target: a click once it has rested
// `dwellSeconds` on it, and only one per rest; looking away or at another
// target starts the count again.

namespace vr {

class GazeDwell {
  public:
    static constexpr float kDwellSeconds = 1.5f;
    float dwellSeconds = kDwellSeconds;

    // The target under the gaze this frame (null for none). True when this
    // frame completes a dwell on it.
    bool update(const void* target, float seconds);
    // 0..1 of the dwell on the current target.
    float progress() const;
    const void* target() const { return target_; }
    // Looking at a target anew.
    void restart() { rested_ = 0.0f, clicked_ = false; }
    // A click by other means ends this rest as a dwell would.
    void markClicked() { clicked_ = true; }

  private:
    const void* target_ = nullptr;
    float rested_ = 0.0f;
    bool clicked_ = false;
};

}  // namespace vr
