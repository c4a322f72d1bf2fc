#pragma once
// A highway scene's pause screens: the pause panel (resume, restart, options,
// camera, menu), the options panel and the place of the stereo view's dialog.
// Escape, or the race controls' PAUSE button and the gamepad's Start, pause;
// on the panels arrows move the focus, Enter presses, Backspace or B goes
// back.

namespace engine {
class Canvas;
}

namespace content {

// `results` is the results board, whose own keys work while it shows.
void buildPauseScreens(engine::Canvas& results);

}  // namespace content
