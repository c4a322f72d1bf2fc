// Corvane: the game in a window, or without a display a headless autopilot
// run that prints its results board.

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/autopilot_run.h"
#include "app/game_start.h"
#include "content/autopilot.h"
#include "content/content.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "platform/vehicle.h"

namespace {

struct Options {
    std::string prefsPath;
    bool headless = false;
    int frames = 0;
    std::string screenshot;
    unsigned seed = 0;
    bool seeded = false;
    int scene = content::kStartScene;
    bool autopilot = false;
};

// The autopilot takes the wheel in every highway scene that loads.
void autopilotInHighways(engine::Engine& engine) {
    auto seat = [&engine](engine::Scene&) {
        if (gameplay::VX_GamePlayHandler::Instance())
            engine.createObject("Autopilot").addComponent<content::Autopilot>();
    };
    engine.sceneLoaded().subscribe(seat);
    seat(engine.activeScene());
}

int playInWindow(engine::Engine& engine, const Options& options) {
    engine.loadSceneNow(options.scene);
    if (options.autopilot)
        autopilotInHighways(engine);
    engine::WindowedRunner::Options window;
    window.frames = options.frames;
    window.screenshot = options.screenshot;
    // Asked for SDL's offscreen driver: draw the frames without a display.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    window.window.offscreen = driver && std::string_view(driver) == "offscreen";
    const auto started = std::chrono::steady_clock::now();
    const int code = engine::WindowedRunner(engine, window).run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (options.frames > 0 && code != engine::WindowedRunner::kNoDisplayExit) {
        const engine::RenderStats& stats = engine.subsystem<engine::Renderer>().stats();
        std::cout << "Window: " << options.frames << " frames in " << seconds << " s ("
                  << seconds * 1000.0 / options.frames << " ms a frame); last frame "
                  << stats.drawCalls << " draw calls, " << stats.triangles << " triangles"
                  << std::endl;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Corvane, an endless highway traffic racer"};
    Options options;
    cli.add_option("--prefs", options.prefsPath, "Where the preference store lives");
    cli.add_flag("--headless", options.headless,
                 "Run the autopilot without a window and print the results board");
    cli.add_option("--frames", options.frames,
                   "Frames to run (headless: default a whole run, up to 5 minutes of game time)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", options.screenshot,
                   "Window: save the last frame to this PNG file (with --frames)");
    cli.add_option("--seed", options.seed, "Seed of the random source (traffic, music)")
        ->each([&options](const std::string&) { options.seeded = true; });
    cli.add_option("--scene", options.scene,
                   "Window: the build index to start in (0 start screen, 1 highway)")
        ->check(CLI::Range(content::kStartScene, content::kHighwayDayScene));
    cli.add_flag("--autopilot", options.autopilot, "Window: the autopilot drives");
    CLI11_PARSE(cli, argc, argv);

    if (!options.headless)
        engine::AudioSystem::setOutput(engine::AudioOutput::Device);
    engine::Engine engine;
    if (!options.prefsPath.empty())
        engine.setPreferencesPath(options.prefsPath);
    if (options.seeded)
        engine.random().seed(options.seed);
    if (const int failed = app::startGame(engine))
        return failed;
    vehicle::VehicleSettings::instance().controllerType = vehicle::ControllerType::Keyboard;

    if (!options.headless) {
        const int code = playInWindow(engine, options);
        if (code != engine::WindowedRunner::kNoDisplayExit)
            return code;
        std::cout << "No display to open a window on: running a headless autopilot run instead"
                  << std::endl;
    }
    app::printResults(std::cout, app::runAutopilot(engine, options.frames));
    return 0;
}
