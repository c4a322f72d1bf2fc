#pragma once
// Links from the game open in the desktop's browser (through SDL) once the
// window is up.

namespace engine {

void openLinksInTheDesktopBrowser();

}  // namespace engine
