#pragma once
// Runs the frame loop in a window: pumps the window events through the host
// (which hands each to the WindowEvents listeners), steps the engine with the real frame time,
// paces frames at the clock's target frame rate and vertical sync, and stops the game clock while
// the window is minimised. F11 and Alt+Enter toggle fullscreen, F12 saves a screenshot.

#include <filesystem>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/host/graphics_window.h"

namespace engine {

class WindowedRunner {
  public:
    // Exit codes of run() besides the game's own.
    static constexpr int kNoDisplayExit = 3;
    static constexpr int kRenderFaultExit = 4;

    struct Options {
        GraphicsWindow::Options window;
        // Stop after this many frames (0: run until the game quits).
        int frames = 0;
        // Save the last frame here (PNG) before exiting.
        std::filesystem::path screenshot;
        // Game time each frame advances by, in seconds; 0 follows the real
        // time. A fixed step makes a recording independent of the machine.
        float fixedFrameSeconds = 0.0f;
        // Where F12 screenshots go.
        std::filesystem::path screenshotFolder = ".";
        // Work for a thread of its own while the window and its GL context
        // are made, which takes SDL and the driver tens of milliseconds: the
        // game's start and its first scene. Until the window is open it has
        // the engine to itself (the window's making touches no engine state);
        // it must not call SDL or GL. It returns an exit code to stop with
        // before the first frame, or 0 to go on.
        std::function<int()> whileWindowOpens;
        // Called once the first frame is on the screen.
        std::function<void()> firstFramePresented;
        // Called after each frame is on the screen with the seconds it took to
        // make and present it (not the wait for the target frame rate).
        std::function<void(double seconds)> framePresented;
    };

    WindowedRunner(Engine& engine, Options options);

    // Runs until the game quits or the frame count is reached; returns the
    // game's exit code. A fault (no display, a shader or font error) is
    // logged as one line and returns kNoDisplayExit or kRenderFaultExit;
    // whileWindowOpens has ended by then, and its own failure comes first
    // (its exit code, and no line about the window).
    int run();

  private:
    Engine& engine_;
    Options options_;
};

}  // namespace engine
