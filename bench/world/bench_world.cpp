// One frame of the highway world with 30, 100 and 300 pooled traffic cars:
// the pool's recycling pass, every placed car's physics step and frame, and
// the road's recycling pass, with the camera moving at 250 km/h at 60 frames
// a second. The second benchmark runs whole engine frames (Bullet included).

#include <benchmark/benchmark.h>

#include <vector>

#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/world/vx_road_pooling.h"
#include "gameplay/world/vx_traffic_car.h"
#include "gameplay/world/vx_traffic_pooling.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// 250 km/h is about 69.4 m/s, so this is about 1.157 m a frame; the 400 warm-up frames in World
// cover about 463 m.
constexpr float kCameraStep = 250.0f / 3.6f * kFrame;

engine::SceneObject& carTemplate(engine::Engine& world) {
    engine::SceneObject& car = world.templates().createObject("Car");
    car.addComponent<engine::BoxCollider>().setSize({1.9f, 1.4f, 4.5f});
    // roadTemplate gives the road no collider to rest on, so with gravity the cars would fall.
    car.addComponent<engine::Rigidbody>().setUseGravity(false);
    auto& traffic = car.addComponent<gameplay::VX_TrafficCar>();
    traffic.maximumSpeed = 22.0f;
    for (float x : {-0.9f, 0.9f}) {
        engine::SceneObject& lamp = world.templates().createObject("Signal", &car.transform());
        lamp.transform().setLocalPosition({x, 0.8f, 2.3f});
        traffic.signalLights.emplace_back(&lamp.addComponent<engine::Light>());
    }
    return car;
}

engine::SceneObject& roadTemplate(engine::Engine& world) {
    engine::SceneObject& piece = world.createObject("Piece");
    engine::SceneObject& asphalt = world.activeScene().createObject("Asphalt", &piece.transform());
    // Needs the layer names registered first, because the lookup's result is dereferenced
    // directly; World's constructor therefore begins with registerGameLayers. The road pool gets
    // the same layer as a bit mask.
    asphalt.setLayer(*gameplay::gameLayerIndex("Road"));
    asphalt.addComponent<engine::MeshFilter>().setMesh(engine::makePlane({20.0f, 100.0f}));
    asphalt.addComponent<engine::MeshRenderer>();
    return piece;
}

struct World {
    engine::LogCapture quiet;  // the controller finds no car to spawn, and says so
    engine::Engine engine;
    // Bound to the engine above, so it has to be declared after it: members are built in order of
    // declaration.
    engine::HeadlessRunner runner{engine, kFrame};
    engine::SceneObject* camera = nullptr;
    gameplay::VX_TrafficPooling* traffic = nullptr;
    gameplay::VX_RoadPooling* road = nullptr;

    explicit World(int cars) {
        gameplay::registerGameLayers();
        auto& run =
            engine.createObject("Gameplay Controller").addComponent<gameplay::VX_GamePlayHandler>();
        camera = &engine.createObject("VX_CarCamera");

        engine::SceneObject& piece = roadTemplate(engine);
        engine::SceneObject& roadObject = engine.createObject("Road Pool");
        // Inactive while its fields are filled, so that switching it on finds the piece, the
        // amount and the layer in place. The traffic pool below follows the same order.
        roadObject.setActive(false);
        road = &roadObject.addComponent<gameplay::VX_RoadPooling>();
        road->roadObjects.push_back({&piece});
        road->roadAmountInPool = 12;
        road->asphaltLayer = engine::layerBit(*gameplay::gameLayerIndex("Road"));
        roadObject.setActive(true);

        engine::SceneObject& trafficObject = engine.createObject("Traffic");
        trafficObject.setActive(false);
        traffic = &trafficObject.addComponent<gameplay::VX_TrafficPooling>();
        // Four lanes 3.6 apart, centred on x = 0; each is a bare transform that the pool refers
        // to.
        for (float x : {-5.4f, -1.8f, 1.8f, 5.4f}) {
            engine::SceneObject& lane = engine.createObject("Lane");
            lane.transform().setPosition({x, 0.0f, 0.0f});
            traffic->lines.emplace_back(&lane.transform());
        }
        traffic->trafficCars = {{&carTemplate(engine), cars}};
        trafficObject.setActive(true);
        runner.step();
        run.gameStarted = true;
        // A lap of the window, so every car has been placed once.
        for (int i = 0; i < 400; ++i)
            moveAndRun();
    }

    void moveCamera() { camera->transform().translate({0.0f, 0.0f, kCameraStep}); }
    void moveAndRun() {
        moveCamera();
        runner.step();
    }
    // The world's own work of one frame, without the engine around it.
    void worldWork() {
        // The camera moves first so that both recycling passes can work from this frame's
        // position. The active check comes after AnimateTraffic, so it reflects what that pass
        // leaves switched on. Each active car gets one fixedUpdate and one update per call, with
        // no engine clock deciding how many.
        moveCamera();
        traffic->AnimateTraffic();
        for (const auto& car : traffic->pool()) {
            if (car->sceneObject().activeSelf()) {
                car->fixedUpdate();
                car->update();
            }
        }
        road->AnimateRoads();
    }
    // Inactive cars in the pool are not counted, so this can be below the number asked for.
    double placedCars() const {
        int placed = 0;
        for (const auto& car : traffic->pool())
            placed += car->sceneObject().activeSelf() ? 1 : 0;
        return placed;
    }
};

void BM_WorldFrame(benchmark::State& state) {
    // Built outside the loop, so neither the setup nor the 400 warm-up frames are timed.
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.worldWork();
    // Counts every car asked for, placed or not, so the rate is per car of the pool; the placed
    // counter shows how many were active at the end.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["placed"] = world.placedCars();
}
BENCHMARK(BM_WorldFrame)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_WorldEngineFrame(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    // Takes the same path as the warm-up: the camera moves, then the runner steps the engine,
    // where worldWork calls the components by hand.
    for (auto _ : state)
        world.moveAndRun();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["placed"] = world.placedCars();
}
BENCHMARK(BM_WorldEngineFrame)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
