// Whole frames of each highway scene on Mesa's software renderer, offscreen
// at 1280x720, with the autopilot driving through traffic: with the screen
// effects (bloom and sun shafts) off and on, at the default quality level
// and at the lowest. Reports the median frame (the benchmark's time) and
// the 95th and 99th percentiles of the frames measured, plus what the frame
// drew.
//
// Arguments: scene build index, effects (0 off, 1 on), quality level, view
// (0 the flat screen, 1 the stereo headset view: both eyes, their lens
// correction and the stereo UI). Run with LP_NUM_THREADS=2 for a two-core
// machine's renderer.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game_start.h"
#include "content/autopilot.h"
#include "content/content.h"
#include "effects/screen/sun_shafts.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine.h"
#include "platform/engine/render.h"
#include "platform/image_effects.h"
#include "saved_state/saved_game.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// Past the countdown and up to speed before measuring.
constexpr int kWarmupFrames = 300;

void setEffects(engine::Camera& camera, bool on) {
    for (engine::PostEffect* effect : camera.sceneObject().getComponents<engine::PostEffect>()) {
        if (dynamic_cast<image_effects::Bloom*>(effect) ||
            dynamic_cast<effects::SunShafts*>(effect))
            effect->setEnabled(on);
    }
}

void BM_HighwayFrame(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const bool effectsOn = state.range(1) != 0;
    const int quality = static_cast<int>(state.range(2));
    const bool stereo = state.range(3) != 0;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    engine::Engine engine;
    if (app::startGame(engine) != 0) {
        state.SkipWithError("the settings records did not load");
        return;
    }
    engine::GraphicsWindow::Options options;
    options.offscreen = true;
    engine::GraphicsWindow window(options);
    window.refreshScreen();
    window.setVerticalSync(false);
    engine.subsystem<engine::Renderer>().attachGpu();
    engine::QualitySettings::setLevel(quality);
    engine.random().seed(7);
    saved_state::SavedGame(engine.prefs()).setVrOn(stereo);
    engine.loadSceneNow(scene);
    engine.createObject("Autopilot").addComponent<content::Autopilot>();
    for (int i = 0; i < kWarmupFrames; ++i)
        engine.frame(kFrameSeconds);
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        state.SkipWithError("the scene has no camera");
        return;
    }
    setEffects(*camera, effectsOn);
    engine.frame(kFrameSeconds);
    glFinish();

    std::vector<double> frames;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        engine.frame(kFrameSeconds);
        glFinish();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        frames.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    std::sort(frames.begin(), frames.end());
    const auto at = [&](double share) {
        return frames[std::min(frames.size() - 1, static_cast<std::size_t>(share * frames.size()))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["p99_ms"] = at(0.99);
    const engine::RenderStats& stats = engine.subsystem<engine::Renderer>().stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    engine.subsystem<engine::Renderer>().detachGpu();
}

void sceneArguments(benchmark::internal::Benchmark* b) {
    for (int scene = content::kHighwayDayScene; scene <= content::kHighwaySnowScene; ++scene) {
        b->Args({scene, 0, engine::QualitySettings::kDefaultLevel, 0});
        b->Args({scene, 1, engine::QualitySettings::kDefaultLevel, 0});
        b->Args({scene, 0, 0, 0});
    }
    b->Args({content::kHighwayDayScene, 1, engine::QualitySettings::kDefaultLevel, 1});
}
BENCHMARK(BM_HighwayFrame)
    ->Apply(sceneArguments)
    ->ArgNames({"scene", "effects", "quality", "stereo"})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
