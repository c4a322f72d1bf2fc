// Corvane: the game in a window, or without a display a headless autopilot
// run that prints its results board.

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/autopilot_run.h"
#include "app/command_line.h"
#include "app/game_start.h"
#include "content/autopilot.h"
#include "content/content.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "platform/vehicle.h"

namespace {

// The autopilot takes the wheel in every highway scene that loads.
void autopilotInHighways(engine::Engine& engine) {
    auto seat = [&engine](engine::Scene&) {
        if (gameplay::VX_GamePlayHandler::Instance())
            engine.createObject("Autopilot").addComponent<content::Autopilot>();
    };
    engine.sceneLoaded().subscribe(seat);
    seat(engine.activeScene());
}

int playInWindow(engine::Engine& engine, const app::Options& options) {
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
    const app::CommandLine commandLine = app::readCommandLine(argc, argv, std::cout, std::cerr);
    if (commandLine.exitNow)
        return *commandLine.exitNow;
    const app::Options& options = commandLine.options;

    if (!options.headless)
        engine::AudioSystem::setOutput(engine::AudioOutput::Device);
    engine::Engine engine;
    if (!options.prefsPath.empty())
        engine.setPreferencesPath(options.prefsPath);
    if (options.seed)
        engine.random().seed(*options.seed);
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
