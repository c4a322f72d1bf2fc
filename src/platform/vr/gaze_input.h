#pragma once
// Gaze input on the world canvases of a stereo rig: every frame the widget
// straight ahead of the left eye (under the reticle) is found; resting on it
// for the dwell time clicks it, as does the headset button (its key or pad
// button) at once. Both eyes' reticles show the dwell filling. Runs on
// unscaled time, so the pause panel can be worked by gaze.

#include "platform/engine/component.h"
#include "platform/engine/input/keys.h"
#include "platform/vr/gaze_dwell.h"

namespace vr {

class StereoRig;

class GazeInput final : public engine::Behaviour<GazeInput> {
  public:
    // The rig looked through; the one on this object when empty.
    engine::Ref<StereoRig> rig;
    engine::Key headsetButtonKey = engine::Key::G;
    engine::GamepadButton headsetButton = engine::GamepadButton::Y;
    float dwellSeconds = GazeDwell::kDwellSeconds;

    void update() override;

    // What the gaze rests on (a widget's object), if anything.
    engine::SceneObject* gazedAt() const { return gazed_.get(); }
    float progress() const { return dwell_.progress(); }

  private:
    void showReticles(StereoRig& rig) const;

    GazeDwell dwell_;
    engine::Ref<engine::SceneObject> gazed_;
};

}  // namespace vr
