#pragma once
// The screen the game draws on: the drawable size in pixels and the display's
// DPI scale. The windowed runner keeps it up to date from the window; without
// a window (headless) it reports a fixed size that tests may set.

namespace engine {

class Screen {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    // Drawable pixels (on high-DPI displays larger than the window's points).
    static int width();
    static int height();
    // Drawable pixels per window point (1 on ordinary displays).
    static float dpiScale();
    // True while a real window is shown.
    static bool hasWindow();

    // The size reported while there is no window (default 1280x720).
    static void setHeadlessSize(int width, int height);

    // Used by the windowed runner.
    static void setWindowState(bool hasWindow, int width, int height, float dpiScale);
};

}  // namespace engine
