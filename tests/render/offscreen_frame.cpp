/*
 * Drives one windowed run to its end, then loads the screenshot it wrote.
 */
#include "offscreen_frame.h"

#include "platform/engine/render/windowed_runner.h"
#include "png_file.h"

namespace render_test {

OffscreenFrame renderOffscreen(engine::Engine& engine, const std::filesystem::path& png,
                               int frames) {
    engine::WindowedRunner::Options options;
    options.window.offscreen = true;
    options.frames = frames;
    options.screenshot = png;
    OffscreenFrame frame;
    frame.exitCode = engine::WindowedRunner(engine, options).run();
    // An unreadable file gives an empty image here, so callers check exitCode first.
    frame.image = readPng(png);
    return frame;
}

}  // namespace render_test
