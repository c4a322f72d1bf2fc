/*
 * Plays one run without a window at a fixed step until the results board shows, the frame limit is
 * reached or the engine is asked to quit. A run still going is then ended by hand, and the board
 * gets up to 300 more frames to appear before it is read. printResults writes the returned
 * AutopilotRun as text.
 */
#include "app/autopilot_run.h"

#include <chrono>
#include <iomanip>
#include <ostream>

#include "content/autopilot.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/run/vx_player_handler.h"
#include "platform/engine.h"
#include "platform/engine/ui.h"

namespace app {

namespace {

constexpr int kResultsWaitFrames = 300;

// Null while the scene lacks its gameplay handler, the car or the car's scoring, so callers test
// the result.
gameplay::VX_PlayerHandler* scoring() {
    const auto* run = gameplay::VX_GamePlayHandler::Instance();
    engine::SceneObject* car = run ? run->player() : nullptr;
    return car ? car->getComponent<gameplay::VX_PlayerHandler>() : nullptr;
}

// The run is over and its board is up.
bool resultsShown() {
    const auto* run = gameplay::VX_GamePlayHandler::Instance();
    const auto* player = scoring();
    // `run` needs no test of its own: a non-null player was reached through it.
    return player && player->isGameOver() && run->gameoverCanvas && run->gameoverCanvas->enabled();
}

const char* describe(RunEnd end) {
    switch (end) {
        case RunEnd::Crash:
            return "Run over: the autopilot crashed";
        case RunEnd::TimeUp:
            return "Run over: the time-attack clock ran out";
        case RunEnd::BombExploded:
            return "Run over: the bomb exploded";
        case RunEnd::FrameLimit:
            break;
    }
    return "Run stopped: the frame limit was reached";
}

}  // namespace

RunEnd runEndOf(const gameplay::VX_PlayerHandler& scoring) {
    if (!scoring.isGameOver())
        return RunEnd::FrameLimit;
    using Mode = gameplay::VX_GamePlayHandler::Mode;
    const Mode mode = gameplay::VX_GamePlayHandler::currentMode();
    // The mode is tested along with the value, so a clock at zero counts only in time attack, and
    // likewise the health only in bomb mode.
    if (mode == Mode::TimeAttack && scoring.timeLeft <= 0.0f)
        return RunEnd::TimeUp;
    if (mode == Mode::Bomb && scoring.bombHealth <= 0.0f)
        return RunEnd::BombExploded;
    return RunEnd::Crash;
}

AutopilotRun runAutopilot(engine::Engine& engine, int frames, int scene,
                          const std::function<void()>& firstFrameDone) {
    AutopilotRun result;
    engine::HeadlessRunner runner(engine, AutopilotRun::kFrameSeconds);
    engine.loadSceneNow(scene);
    engine.createObject("Autopilot").addComponent<content::Autopilot>();

    // Zero or less means a full run: 15000 frames of 0.02 s are 300 s.
    const int limit = frames > 0 ? frames : AutopilotRun::kFullRunFrames;
    const auto started = std::chrono::steady_clock::now();
    while (result.frames < limit && !resultsShown() && !engine.quitRequested()) {
        runner.step();
        if (++result.frames == 1 && firstFrameDone)
            firstFrameDone();
    }
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    auto* player = scoring();
    // Read before OnGameOver below; once the game is over, a run stopped by the frame limit could
    // no longer be told from a crash.
    if (player)
        result.end = runEndOf(*player);
    if (player && !player->isGameOver())
        player->OnGameOver(0.0f);
    // These extra frames count in neither result.frames nor result.wallSeconds.
    runner.runUntil(resultsShown, kResultsWaitFrames);
    result.board = content::readResultsBoard();
    return result;
}

void printResults(std::ostream& out, const AutopilotRun& run) {
    out << describe(run.end) << " after " << std::fixed << std::setprecision(1)
        << run.frames * AutopilotRun::kFrameSeconds << " s of game time\n";
    if (run.board.empty()) {
        out << "No results board in the scene\n";
        return;
    }
    out << "Results\n";
    for (const content::BoardLine& line : run.board)
        out << "  " << std::left << std::setw(28) << line.caption << std::right << std::setw(10)
            << line.value << "\n";
    // 1500 frames in 3 s print as 2.000 ms a frame; with no frame run, 0 is printed instead of
    // dividing by zero.
    out << std::setprecision(3) << "Headless: " << run.frames << " frames in " << run.wallSeconds
        << " s (" << (run.frames > 0 ? run.wallSeconds * 1000.0 / run.frames : 0.0)
        << " ms a frame)\n";
}

}  // namespace app
