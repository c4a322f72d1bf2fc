/*
 * Walks through the steps in one direction, with show() as the one place that changes the step
 * together with its prompt and button. update() times the first and last steps; looking ahead ends
 * only through Confirm(), which recentres the tracker if one is set.
 */
#include "platform/vr/headset_calibration.h"

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/input/input.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/graphic.h"
#include "platform/vr/head_tracker.h"

namespace vr {

void HeadsetCalibration::start() {
    show(Step::HoldStill);
}

void HeadsetCalibration::show(Step step) {
    step_ = step;
    if (confirmButton)
        confirmButton->setActive(step == Step::LookAhead);
    if (!prompt)
        return;
    switch (step) {
        case Step::HoldStill:
            prompt->text = "Hold the headset still";
            break;
        case Step::LookAhead:
            prompt->text = "Look straight ahead, then confirm";
            break;
        case Step::Done:
            prompt->text = "Done";
            break;
    }
}

void HeadsetCalibration::update() {
    const float seconds = engine::time().unscaledDeltaTime();
    const engine::Input& in = engine::input();
    switch (step_) {
        case Step::HoldStill: {
            // With no gyroscope every frame counts as still, so the step passes after
            // kStillSeconds.
            const bool still = !in.hasGyroscope() || glm::length(in.rotationRate()) < kStillRate;
            // One frame of movement starts the count again: a twitch after 1.4 s costs the full
            // 1.5 s once more.
            still_ = still ? still_ + seconds : 0.0f;
            if (still_ >= kStillSeconds)
                show(Step::LookAhead);
            break;
        }
        case Step::LookAhead:
            break;
        case Step::Done:
            sinceDone_ += seconds;
            if (sinceDone_ >= kReturnSeconds) {
                // A float this large does not change when a frame's time is added, so later frames
                // cannot reach the threshold again.
                sinceDone_ = -1e9f;  // once
                engine::runtime().loadScene(returnScene);
            }
            break;
    }
}

void HeadsetCalibration::Confirm() {
    if (step_ != Step::LookAhead)
        return;
    if (tracker)
        tracker->recentre();
    show(Step::Done);
}

}  // namespace vr
