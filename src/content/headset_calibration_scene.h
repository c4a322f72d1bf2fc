#pragma once
// The headset's calibration scene: the stereo rig before a dim stage, the
// steps' prompt and a CONFIRM button on the stereo UI; back to the menu when
// confirmed.

#include "platform/engine/scene.h"

namespace content {

void buildHeadsetCalibration(engine::Scene& scene);

}  // namespace content
