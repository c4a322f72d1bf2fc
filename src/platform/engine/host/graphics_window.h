#pragma once
// A window with an OpenGL 3.3 core context (or, for tests and benchmarks, an
// offscreen surface through SDL's offscreen driver on EGL). Its making
// touches no engine state, so the engine may be busy on another thread
// meanwhile; refreshScreen() then gives Screen its drawable size, and keeps
// it up to date. While it is open SDL also reports game controllers and
// sensors.

#include <string>

namespace engine {

class GraphicsWindow {
  public:
    struct Options {
        std::string title = "Corvane";
        int width = 1280;  // window points
        int height = 720;
        bool resizable = true;
        bool fullscreen = false;
        // Draw without a display, into an offscreen surface.
        bool offscreen = false;
    };

    // Throws HostError: "no display: ..." when there is no display to open
    // a window on, or naming what failed while making the GL context.
    explicit GraphicsWindow(const Options& options);
    ~GraphicsWindow();
    GraphicsWindow(const GraphicsWindow&) = delete;
    GraphicsWindow& operator=(const GraphicsWindow&) = delete;

    void swapBuffers();
    // Returns false when the driver cannot change the swap interval.
    bool setVerticalSync(bool on);
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Re-reads the drawable size and DPI scale into Screen.
    void refreshScreen();
    // The SDL id of the window, to match window events.
    unsigned id() const;
    bool offscreen() const { return offscreen_; }

  private:
    // Start SDL's video, then make the window and its GL context: each gives
    // an empty string, or what failed (with nothing of its own left made).
    std::string startVideo();
    std::string openWithContext(const Options& options);
    void quitSubsystems();

    unsigned subsystems_ = 0;  // the SDL subsystems this window started
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool offscreen_ = false;
};

}  // namespace engine
