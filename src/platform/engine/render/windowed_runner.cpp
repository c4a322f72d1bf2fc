#include "platform/engine/render/windowed_runner.h"

#include <SDL.h>

#include <optional>

#include "platform/engine/log.h"
#include "platform/engine/render/render_error.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/window_events.h"

namespace engine {
namespace {

// What the window itself does with an event; the game sees every event too.
struct WindowState {
    bool minimised = false;
    bool toggleFullscreen = false;
    bool screenshot = false;
    bool resized = false;
    bool closed = false;
};

void handle(const SDL_Event& e, WindowState& state) {
    switch (e.type) {
        case SDL_QUIT:
            state.closed = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    state.minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    state.minimised = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    state.resized = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat)
                break;
            if (e.key.keysym.sym == SDLK_F11 ||
                (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                state.toggleFullscreen = true;
            }
            if (e.key.keysym.sym == SDLK_F12)
                state.screenshot = true;
            break;
        default:
            break;
    }
}

double seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

WindowedRunner::WindowedRunner(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)) {}

int WindowedRunner::run() {
    std::optional<GraphicsWindow> window;
    try {
        window.emplace(options_.window);
    } catch (const RenderError& e) {
        log(e.what());
        return kNoDisplayExit;
    }
    Renderer& renderer = engine_.subsystem<Renderer>();
    try {
        renderer.attachGpu();
        Clock& clock = engine_.clock();
        bool verticalSync = clock.verticalSync();
        window->setVerticalSync(verticalSync);
        WindowState state;
        Uint64 last = SDL_GetPerformanceCounter();
        int frame = 0;
        long shotNumber = 0;
        while (!engine_.quitRequested()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                WindowEvents::dispatch(&event);
                handle(event, state);
            }
            if (state.closed)
                engine_.quit(0);
            if (state.toggleFullscreen) {
                window->setFullscreen(!window->fullscreen());
                state.toggleFullscreen = false;
            }
            if (state.resized) {
                window->refreshScreen();
                state.resized = false;
            }
            if (state.minimised && !engine_.quitRequested()) {
                // Nothing to show: wait for the window to come back, with the
                // game clock standing still.
                SDL_WaitEventTimeout(nullptr, 100);
                last = SDL_GetPerformanceCounter();
                continue;
            }
            if (clock.verticalSync() != verticalSync) {
                verticalSync = clock.verticalSync();
                window->setVerticalSync(verticalSync);
            }
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            engine_.frame(static_cast<float>(seconds(frameStart - last)));
            last = frameStart;
            ++frame;

            const bool lastFrame =
                engine_.quitRequested() || (options_.frames > 0 && frame >= options_.frames);
            if (lastFrame && !options_.screenshot.empty())
                renderer.saveScreenshot(options_.screenshot);
            if (state.screenshot) {
                const auto path = options_.screenshotFolder /
                                  ("corvane-" + std::to_string(++shotNumber) + ".png");
                renderer.saveScreenshot(path);
                log("screenshot saved to " + path.string());
                state.screenshot = false;
            }
            window->swapBuffers();
            if (lastFrame)
                break;

            if (clock.targetFrameRate() > 0) {
                const double due = 1.0 / clock.targetFrameRate();
                const double spent = seconds(SDL_GetPerformanceCounter() - frameStart);
                if (spent < due)
                    SDL_Delay(static_cast<Uint32>((due - spent) * 1000.0));
            }
        }
    } catch (const RenderError& e) {
        log(e.what());
        renderer.detachGpu();
        return kRenderFaultExit;
    }
    renderer.detachGpu();
    return engine_.exitCode();
}

}  // namespace engine
