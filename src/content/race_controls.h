#pragma once
// The race's control overlay: the on-screen press buttons (throttle, brake,
// left, right, handbrake, boost, headlights), the optional steering wheel,
// the camera and pause buttons, and the MobileButtons component that drives
// the cars from them. Mouse and touch press them; the input table binds the
// keyboard's keys and the game controller's buttons and axes to them.

#include "platform/engine.h"

namespace engine {
class Canvas;
}

namespace content {

engine::Canvas& buildRaceControls();

}  // namespace content
