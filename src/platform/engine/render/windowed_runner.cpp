/*
 * Opens the window on the calling thread while optional start-up work runs on another, then drives
 * the engine frame by frame until it quits, reaches a frame limit or hits a render fault. The
 * start-up result is collected before the renderer is fetched, so the two threads do not share the
 * engine. A pass handles window requests first, steps the engine, saves screenshots, swaps buffers
 * and then sleeps off the rest of the frame's time.
 */
#include "platform/engine/render/windowed_runner.h"

#include <future>
#include <optional>

#include "platform/engine/host/detail/desktop_links.h"
#include "platform/engine/host/detail/event_pump.h"
#include "platform/engine/host/detail/host_error.h"
#include "platform/engine/log.h"
#include "platform/engine/render/render_error.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/text_fonts.h"

namespace engine {
WindowedRunner::WindowedRunner(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)) {}

int WindowedRunner::run() {
    // Stays empty when there is no start-up work, hence the valid() checks; get() empties it, so
    // the result can be taken once.
    std::future<int> preparing;
    if (options_.whileWindowOpens) {
        preparing = std::async(std::launch::async, [this] {
            const int failed = options_.whileWindowOpens();
            // The overlay's font files: fontconfig reads its whole
            // configuration to find them.
            if (!failed) {
                TextFonts::regular();
                TextFonts::bold();
            }
            return failed;
        });
    }
    std::optional<GraphicsWindow> window;
    try {
        window.emplace(options_.window);
    } catch (const HostError& e) {
        // A failed start has said why already; the window no longer matters.
        if (const int failed = preparing.valid() ? preparing.get() : 0)
            return failed;
        log(e.what());
        return kNoDisplayExit;
    }
    if (preparing.valid()) {
        if (const int failed = preparing.get())
            return failed;
    }
    window->refreshScreen();
    Renderer& renderer = engine_.subsystem<Renderer>();
    // A player at the desktop gets links in the system's browser.
    openLinksInTheDesktopBrowser();
    try {
        renderer.attachGpu();
        Clock& clock = engine_.clock();
        bool verticalSync = clock.verticalSync();
        window->setVerticalSync(verticalSync);
        EventPump pump;
        // A reference into the pump: the flags for fullscreen, resize and screenshot stay set
        // until cleared below, which marks the request as handled.
        EventPump::Requests& state = pump.requests();
        double last = hostSeconds();
        int frame = 0;
        long shotNumber = 0;
        while (!engine_.quitRequested()) {
            pump.poll();
            // quit() just records the request, so this pass still runs one last frame and can save
            // the final screenshot.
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
                pump.waitForEvent(100);
                // Moving the start point forward keeps the minimised time out of the next frame's
                // step.
                last = hostSeconds();
                continue;
            }
            if (clock.verticalSync() != verticalSync) {
                verticalSync = clock.verticalSync();
                window->setVerticalSync(verticalSync);
            }
            const double frameStart = hostSeconds();
            engine_.frame(options_.fixedFrameSeconds > 0.0f
                              ? options_.fixedFrameSeconds
                              : static_cast<float>(frameStart - last));
            last = frameStart;
            ++frame;

            // Decided before the swap so the last frame can be saved first. With frames = 3 the
            // loop ends after the third engine step, as frame has already been counted up.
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
            if (frame == 1 && options_.firstFramePresented)
                options_.firstFramePresented();
            if (options_.framePresented)
                options_.framePresented(hostSeconds() - frameStart);
            if (lastFrame)
                break;

            if (clock.targetFrameRate() > 0) {
                // A target of 50 gives 0.02 s; a frame that took 0.015 s sleeps for 0.005 s. A
                // target of 0 turns the pacing off.
                const double due = 1.0 / clock.targetFrameRate();
                hostSleep(due - (hostSeconds() - frameStart));
            }
        }
    } catch (const RenderError& e) {
        log(e.what());
        // The window is declared outside the try block, so it still exists while the renderer lets
        // go of the GPU.
        renderer.detachGpu();
        return kRenderFaultExit;
    }
    renderer.detachGpu();
    return engine_.exitCode();
}

}  // namespace engine
