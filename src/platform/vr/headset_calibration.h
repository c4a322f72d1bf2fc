#pragma once
// The headset's calibration: hold still (until the gyroscope has read little
// for a moment; at once on a desktop without one), look straight ahead and
// confirm; confirming makes that heading straight ahead and loads the scene
// to return to.

#include <string>

#include "platform/engine/component.h"

namespace engine {
class Text;
}

namespace vr {

class HeadTracker;

class HeadsetCalibration final : public engine::Behaviour<HeadsetCalibration> {
  public:
    enum class Step { HoldStill, LookAhead, Done };

    static constexpr float kStillSeconds = 1.5f;
    // Turn rates (rad/s) below this count as still.
    static constexpr float kStillRate = 0.05f;
    static constexpr float kReturnSeconds = 1.0f;

    engine::Ref<HeadTracker> tracker;
    engine::Ref<engine::Text> prompt;
    // Shown once the head is still.
    engine::Ref<engine::SceneObject> confirmButton;
    int returnScene = 0;

    void start() override;
    void update() override;
    // The confirm button's click.
    void Confirm();

    Step step() const { return step_; }

  private:
    void show(Step step);

    Step step_ = Step::HoldStill;
    float still_ = 0.0f;
    float sinceDone_ = 0.0f;
};

}  // namespace vr
