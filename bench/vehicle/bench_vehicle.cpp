// The starter car on a flat road of mesh pieces, headless at 0.02 s frames:
// the cost of one physics step of the car, and the figures that set the
// game's feel (0-100 and 0-200 km/h, a 3.6 m lane change), reported as
// counters in game seconds.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "track/test_track.h"

namespace {

using vehicle_track::spawnStarterCar;

// Long enough for the timed runs; the step is measured on a road of about as
// many pieces as the game keeps laid out at once.
constexpr float kLongRoad = 8000.0f;
constexpr float kShortRoad = 1000.0f;

struct World {
    explicit World(float roadLength = kLongRoad) : runner(engine, engine::Clock::kFixedStep) {
        vehicle_track::buildFlatRoad(roadLength);
    }
    engine::LogCapture quiet;
    engine::Engine engine;
    engine::HeadlessRunner runner;
};

void BM_VehicleStep(benchmark::State& state) {
    World world(kShortRoad);
    auto& car = spawnStarterCar();
    vehicle_track::cruise(world.runner, car, 100.0f, 0.0f, 1.0f);
    for (auto _ : state) {
        car.gasInput = vehicle_track::cruiseGas(car, 100.0f);
        world.engine.frame(engine::Clock::kFixedStep);
        if (car.transform().position().z > kShortRoad - 200.0f)
            vehicle_track::moveCarBack(car, 100.0f);
    }
    state.counters["km_h"] = car.speed;
}
BENCHMARK(BM_VehicleStep);

void BM_Acceleration(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        auto& car = spawnStarterCar();
        world.runner.step(50);  // settle on the suspension
        float to100 = vehicle_track::secondsToSpeed(world.runner, car, 100.0f);
        float to200 = to100 + vehicle_track::secondsToSpeed(world.runner, car, 200.0f);
        state.counters["s_0_100"] = to100;
        state.counters["s_0_200"] = to200;
        state.counters["gear_at_200"] = static_cast<float>(car.currentGear);
    }
}
BENCHMARK(BM_Acceleration)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LaneChange(benchmark::State& state) {
    const float speed = static_cast<float>(state.range(0));
    for (auto _ : state) {
        World world;
        auto& car = spawnStarterCar();
        // Top speed raised as by the garage, so that the car can hold 250.
        car.maxSpeed = std::max(car.maxSpeed, speed + 10.0f);
        vehicle_track::cruise(world.runner, car, speed);
        auto change = vehicle_track::changeLane(world.runner, car, speed);
        state.counters["s_reached"] = change.reached;
        state.counters["s_settled"] = change.settled;
        state.counters["yaw_rad_s"] = change.peakYawRate;
        state.counters["reversals"] = static_cast<float>(change.lateralReversals);
    }
}
BENCHMARK(BM_LaneChange)
    ->Arg(100)
    ->Arg(150)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
