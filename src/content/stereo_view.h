#pragma once
// The stereo half of a scene: the headset rig riding on the flat camera's
// object (so it follows the race or showroom camera), the stereo UI in front
// of it, and vrConfig switching between them and the flat camera and UI when
// the scene's objects are created and while a stereo run is paused.

#include <string>

#include "platform/engine.h"

namespace vr {
class StereoRig;
class StereoUiRoot;
class vrConfig;
}  // namespace vr

namespace content {

struct StereoView {
    vr::StereoRig* rig = nullptr;
    vr::StereoUiRoot* ui = nullptr;
    vr::vrConfig* config = nullptr;
};

// `flatUi` is the object holding the scene's flat canvases (may be null).
StereoView addStereoView(engine::Scene& scene, engine::SceneObject& flatCamera,
                         engine::SceneObject* flatUi);

// A dialog on a stereo UI: a dark box with a title and a line, inactive.
engine::SceneObject& stereoDialog(vr::StereoUiRoot& ui, const std::string& name,
                                  const std::string& heading, const std::string& line);

}  // namespace content
