// Corvane: the game in a window, or without a display a headless autopilot
// run that prints its results board.

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/ad_start.h"
#include "app/autopilot_run.h"
#include "app/command_line.h"
#include "app/frame_times.h"
#include "app/game_start.h"
#include "app/player_choices.h"
#include "content/autopilot.h"
#include "content/content.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "platform/game_services.h"
#include "platform/vehicle.h"

namespace {

// Ends a windowed session after its --seconds of real time.
class QuitAfter : public engine::Behaviour<QuitAfter> {
  public:
    double seconds = 0.0;
    void update() override {
        if (engine::time().unscaledTime() >= seconds)
            engine::runtime().quit();
    }
};

// For the launch benchmark: the monotonic clock, which the process that
// started the program reads too.
void printLaunchClock() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::cout << "First frame presented at "
              << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()
              << " ns (monotonic clock)" << std::endl;
}

// The autopilot takes the wheel in every highway scene that loads.
void autopilotInHighways(engine::Engine& engine) {
    auto seat = [&engine](engine::Scene&) {
        if (gameplay::VX_GamePlayHandler::Instance())
            engine.createObject("Autopilot").addComponent<content::Autopilot>();
    };
    engine.sceneLoaded().subscribe(seat);
    seat(engine.activeScene());
}

// The game's start and the command line's choices: the scene to start in, or
// the exit code to stop with.
struct Started {
    int failed = 0;
    int scene = 0;
};

Started startWithChoices(engine::Engine& engine, const app::Options& options) {
    if (const int failed = app::startGame(engine))
        return {failed};
    app::configureAds(options);
    if (!options.leaderboard.empty())
        game_services::ClientConfiguration::setDefaultServer(options.leaderboard);
    const auto scene = app::applyChoices(engine, options, std::cerr);
    if (!scene)
        return {app::kUsageExitCode};
    return {0, *scene};
}

// The game starts and loads its first scene while the window opens; `started`
// tells how that went.
int playInWindow(engine::Engine& engine, const app::Options& options, Started& started) {
    // SDL's input bridge asks SDL what has started, so it is made here, before
    // SDL is busy opening the window.
    engine.subsystem<engine::Input>();
    engine::WindowedRunner::Options window;
    window.whileWindowOpens = [&engine, &options, &started] {
        started = startWithChoices(engine, options);
        if (started.failed)
            return started.failed;
        engine.loadSceneNow(started.scene);
        if (options.autopilot)
            autopilotInHighways(engine);
        if (options.seconds > 0.0) {
            engine::SceneObject& timer = engine.createObject("Session Timer");
            timer.addComponent<QuitAfter>().seconds = options.seconds;
            engine.dontDestroyOnLoad(timer);
        }
        return 0;
    };
    window.frames = options.frames;
    window.fixedFrameSeconds = static_cast<float>(options.frameTime);
    window.screenshot = options.screenshot;
    window.window.width = options.width;
    window.window.height = options.height;
    if (options.launchClock)
        window.firstFramePresented = printLaunchClock;
    app::FrameTimes frameTimes;
    window.framePresented = [&frameTimes](double seconds) { frameTimes.add(seconds); };
    window.window.fullscreen = options.fullscreen;
    // Asked for SDL's offscreen driver: draw the frames without a display.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    window.window.offscreen = driver && std::string_view(driver) == "offscreen";
    const auto began = std::chrono::steady_clock::now();
    const int code = engine::WindowedRunner(engine, window).run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (options.frames > 0 && !frameTimes.empty()) {
        const engine::RenderStats& stats = engine.subsystem<engine::Renderer>().stats();
        std::cout << "Window: " << options.frames << " frames in " << seconds << " s ("
                  << seconds * 1000.0 / options.frames << " ms a frame; each made in "
                  << frameTimes.percentileMs(0.5) << " ms median, " << frameTimes.percentileMs(0.95)
                  << " ms 95th percentile); last frame " << stats.drawCalls << " draw calls, "
                  << stats.triangles << " triangles" << std::endl;
    }
    return code;
}

int headlessFrames(const app::Options& options) {
    if (options.seconds <= 0.0)
        return options.frames;
    return static_cast<int>(std::ceil(options.seconds / app::AutopilotRun::kFrameSeconds));
}

}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine commandLine = app::readCommandLine(argc, argv, std::cout, std::cerr);
    if (commandLine.exitNow)
        return *commandLine.exitNow;
    const app::Options& options = commandLine.options;
    engine::setVerboseLog(options.verbose);

    engine::Engine engine;
    if (!options.headless)
        engine::AudioSystem::setOutput(engine::AudioOutput::Device);
    if (!options.prefsPath.empty())
        engine.setPreferencesPath(options.prefsPath);
    if (options.seed)
        engine.random().seed(*options.seed);

    Started started;
    if (options.headless) {
        started = startWithChoices(engine, options);
        if (started.failed)
            return started.failed;
    } else {
        const int code = playInWindow(engine, options, started);
        if (code != engine::WindowedRunner::kNoDisplayExit)
            return code;
        std::cout << "No display to open a window on: running a headless autopilot run instead"
                  << std::endl;
        if (started.scene == content::kMainMenuScene)
            started.scene = content::kHighwayDayScene;
    }
    app::printResults(std::cout,
                      app::runAutopilot(engine, headlessFrames(options), started.scene,
                                        options.launchClock ? printLaunchClock : nullptr));
    return 0;
}
