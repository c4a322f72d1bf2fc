#pragma once
// The headless autopilot run: the highway at a fixed frame time with the
// autopilot driving, to the end of the run and its results board.

#include <functional>
#include <iosfwd>
#include <vector>

#include "content/content.h"
#include "content/results_board.h"

namespace engine {
class Engine;
}

namespace gameplay {
class VX_PlayerHandler;
}

namespace app {

// What ended a run.
enum class RunEnd { FrameLimit, Crash, TimeUp, BombExploded };

// Which of the run's rules ended it, read from what the scoring shows: the
// time-attack clock at zero, the bomb's health at zero, else a crash.
// FrameLimit while the run is still going.
RunEnd runEndOf(const gameplay::VX_PlayerHandler& scoring);

struct AutopilotRun {
    static constexpr float kFrameSeconds = 0.02f;
    static constexpr int kFullRunFrames = 15000;  // five minutes of game time

    RunEnd end = RunEnd::FrameLimit;
    int frames = 0;
    double wallSeconds = 0.0;
    std::vector<content::BoardLine> board;
};

// Loads the highway at build index `scene` with the autopilot in the car and
// runs up to `frames` frames (0: a full run); a run still going then ends as
// if the car had stopped, so that the board always shows. The game started
// already (app::startGame).
// `firstFrameDone`, when given, is called once the first frame has run.
AutopilotRun runAutopilot(engine::Engine& engine, int frames, int scene = content::kHighwayDayScene,
                          const std::function<void()>& firstFrameDone = {});

void printResults(std::ostream& out, const AutopilotRun& run);

}  // namespace app
