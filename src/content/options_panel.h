#pragma once
// The options controls, the same in the menu and on the pause panel: graphics
// quality, steering (keys or tilt) and the three image effects.

#include "platform/engine.h"

namespace content {

// Builds the controls in rows under `parent`, the top row at `top` (canvas
// units above the parent's centre).
void buildOptionControls(engine::SceneObject& parent, float top);

}  // namespace content
