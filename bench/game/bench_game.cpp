// Whole headless frames of the shipped "Highway Day" as the program runs it:
// the autopilot drives, the random source has a fixed seed, the frame time is
// fixed, and the traffic pool holds 30, 100 or 300 cars.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/autopilot_run.h"
#include "app/game_start.h"
#include "content/autopilot.h"
#include "content/content.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/world/vx_traffic_pooling.h"
#include "platform/engine.h"

namespace {

constexpr int kWarmUpFrames = 250;  // the start, the countdown, the traffic placed

// Shares `cars` out over the pool's kinds, in the pool's order.
void sizePool(gameplay::VX_TrafficPooling& pool, int cars) {
    for (gameplay::TrafficCars& kind : pool.trafficCars)
        kind.frequence = 0;
    for (int i = 0; i < cars; ++i)
        ++pool.trafficCars[static_cast<std::size_t>(i) % pool.trafficCars.size()].frequence;
}

void BM_HighwayDayFrame(benchmark::State& state) {
    const auto store = std::filesystem::temp_directory_path() /
                       ("bench_game_" + std::to_string(getpid()) + ".sqlite");
    {
        engine::LogCapture quiet;
        engine::Engine engine;
        engine.setPreferencesPath(store);
        engine.random().seed(7);
        if (app::startGame(engine) != 0) {
            state.SkipWithError("the game did not start");
            return;
        }
        engine::HeadlessRunner runner(engine, app::AutopilotRun::kFrameSeconds);
        engine.loadSceneNow(content::kHighwayDayScene);
        auto* pool = engine.findObjectOfType<gameplay::VX_TrafficPooling>();
        if (!pool || pool->trafficCars.empty()) {
            state.SkipWithError("no traffic pool in the scene");
            return;
        }
        sizePool(*pool, static_cast<int>(state.range(0)));
        engine.createObject("Autopilot").addComponent<content::Autopilot>();
        runner.step(kWarmUpFrames);
        for (auto _ : state)
            runner.step();
        state.counters["cars"] = static_cast<double>(state.range(0));
    }
    std::filesystem::remove(store);
    std::filesystem::remove(store.string() + "-wal");
    std::filesystem::remove(store.string() + "-shm");
}

BENCHMARK(BM_HighwayDayFrame)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
