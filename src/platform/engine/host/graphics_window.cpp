#include "platform/engine/host/graphics_window.h"

#include <SDL.h>

#include <string_view>

#include "platform/engine/host/detail/host_error.h"
#include "platform/engine/host/screen.h"
#include "platform/engine/log.h"

namespace engine {
namespace {

SDL_Window* asWindow(void* w) {
    return static_cast<SDL_Window*>(w);
}

// Drivers that open no window a person could see.
bool isHeadlessDriver(const char* driver) {
    const std::string_view name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

}  // namespace

GraphicsWindow::GraphicsWindow(const Options& options) : offscreen_(options.offscreen) {
    if (options.width <= 0 || options.height <= 0) {
        throw HostError("window size must be positive, got " + std::to_string(options.width) + "x" +
                        std::to_string(options.height));
    }
    // The driver comes from SDL_VIDEODRIVER (or SDL's own choice) unless offscreen.
    if (offscreen_)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // On X11 the context comes through SDL's own choice, GLX. EGL would open
    // the window about ten milliseconds sooner, but Mesa's software driver
    // then presents every frame about two milliseconds slower, which costs
    // more over a race than it saves once at launch.
    std::string error = startVideo();
    if (error.empty())
        error = openWithContext(options);
    if (!error.empty()) {
        quitSubsystems();
        throw HostError(error);
    }
    fullscreen_ = options.fullscreen;
    // The input subsystem opens the controllers and the accelerometer these
    // report; the game plays on without them.
    for (const auto& [flag, what] : {std::pair{SDL_INIT_GAMECONTROLLER, "game controllers"},
                                     std::pair{SDL_INIT_SENSOR, "sensors"}}) {
        if (SDL_InitSubSystem(flag) == 0)
            subsystems_ |= flag;
        else
            log(std::string("no ") + what + ": " + SDL_GetError());
    }
}

GraphicsWindow::~GraphicsWindow() {
    Screen::setWindowState(false, 0, 0, 1.0f);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(asWindow(window_));
    quitSubsystems();
}

std::string GraphicsWindow::startVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("no display: ") + SDL_GetError();
    subsystems_ = SDL_INIT_VIDEO;
    // Without a display SDL quietly falls back to a driver that shows nothing.
    if (!offscreen_ && isHeadlessDriver(SDL_GetCurrentVideoDriver())) {
        quitSubsystems();
        return "no display: cannot open a window (neither DISPLAY nor WAYLAND_DISPLAY reaches a "
               "display)";
    }
    return {};
}

std::string GraphicsWindow::openWithContext(const Options& options) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_)
        return std::string("no display: cannot open a window: ") + SDL_GetError();
    context_ = SDL_GL_CreateContext(asWindow(window_));
    if (!context_) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(asWindow(window_));
        window_ = nullptr;
        return "OpenGL 3.3 core context: " + error;
    }
    return {};
}

void GraphicsWindow::quitSubsystems() {
    SDL_QuitSubSystem(subsystems_);
    subsystems_ = 0;
}

void GraphicsWindow::swapBuffers() {
    SDL_GL_SwapWindow(asWindow(window_));
}

bool GraphicsWindow::setVerticalSync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void GraphicsWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(asWindow(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = on;
    }
    refreshScreen();
}

void GraphicsWindow::refreshScreen() {
    int drawableW = 0, drawableH = 0, pointsW = 0, pointsH = 0;
    SDL_GL_GetDrawableSize(asWindow(window_), &drawableW, &drawableH);
    SDL_GetWindowSize(asWindow(window_), &pointsW, &pointsH);
    const float dpi = pointsW > 0 ? static_cast<float>(drawableW) / pointsW : 1.0f;
    Screen::setWindowState(true, drawableW > 0 ? drawableW : 1, drawableH > 0 ? drawableH : 1, dpi);
}

unsigned GraphicsWindow::id() const {
    return SDL_GetWindowID(asWindow(window_));
}

}  // namespace engine
