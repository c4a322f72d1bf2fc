// The showcase: a lit scene with fog and a caption, a volume slider and a
// Play button (click it or press Enter), in a window. `--frames N` stops after N frames,
// `--screenshot PATH` saves the last frame.

#include <CLI/CLI.hpp>

#include "platform/engine.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "showcase_scene.h"

int main(int argc, char** argv) {
    CLI::App app("Corvane rendering showcase");
    int frames = 0;
    std::string screenshot;
    bool offscreen = false;
    app.add_option("--frames", frames, "Stop after this many frames (0: until closed)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshot, "Save the last frame to this PNG file");
    app.add_flag("--offscreen", offscreen, "Render without a display (SDL offscreen driver)");
    CLI11_PARSE(app, argc, argv);

    engine::Engine engine;
    engine::AudioSystem::setOutput(engine::AudioOutput::Device);
    engine.subsystem<engine::Input>();
    engine.addScene("Showcase", showcase::buildShowcaseScene);
    engine.loadSceneNow(0);

    engine::WindowedRunner::Options options;
    options.window.title = "Corvane showcase";
    options.window.offscreen = offscreen;
    options.frames = frames;
    options.screenshot = screenshot;
    return engine::WindowedRunner(engine, options).run();
}
