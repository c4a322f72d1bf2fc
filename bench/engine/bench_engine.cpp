// The engine core's hot paths: one frame of callbacks, a template copy, and
// the preference store's durable write and in-memory read.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/engine.h"

namespace {

// Times four engine paths in isolation. Spinner is the shared workload: two float updates and a
// comparison per object, so the frame benchmark measures mostly dispatch, while its target
// reference gives the template copy something to remap. The two preference benchmarks open a store
// at a path built from the process id, do their work in an inner block so the store is closed
// first, and then delete its files. Both use the same path, so that clean-up must finish before
// the next one starts.
class Spinner : public engine::Behaviour<Spinner> {
  public:
    void fixedUpdate() override { velocity += 0.01f; }
    void update() override { angle += velocity * engine::time().deltaTime(); }
    void lateUpdate() override { seen = angle > 1e9f; }
    engine::Ref<engine::SceneObject> target;
    float velocity = 0.0f;
    float angle = 0.0f;
    bool seen = false;
};

// One frame of 0.02 s (exactly one physics step) for N objects with three
// components each.
void BM_FrameDispatch(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto& object = engine.createObject("object");
        for (int c = 0; c < 3; ++c)
            object.addComponent<Spinner>();
    }
    engine::HeadlessRunner runner(engine, 0.02f);
    // Two untimed frames, so first-frame work stays out of the measurement.
    runner.step(2);
    for (auto _ : state)
        runner.step();
    // Counts component updates, not objects: with 2000 objects one iteration is 6000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_FrameDispatch)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A 40-object template (a car: body, wheels, lights...) with 60 components,
// some holding references into the tree.
void BM_TemplateCopy(benchmark::State& state) {
    engine::Engine engine;
    auto& root = engine.templates().createObject("Car");
    std::vector<engine::SceneObject*> objects{&root};
    for (int i = 1; i < 40; ++i) {
        // Integer division makes a tree with up to four children per node: parts 1 to 3 hang on
        // the root, 4 to 7 on object 1, and 39 on object 9. The parent index is below i, so the
        // parent already exists.
        auto& parent = *objects[static_cast<std::size_t>(i) / 4];
        objects.push_back(&engine.templates().createObject("part", &parent.transform()));
    }
    for (int c = 0; c < 60; ++c) {
        // With 60 components over 40 objects, the first 20 objects get two and the rest one.
        auto& spinner =
            objects[static_cast<std::size_t>(c) % objects.size()]->addComponent<Spinner>();
        // 7 and 40 share no factor, so the first 40 targets are all different; c = 10 gives 70 %
        // 40 = 30.
        spinner.target = objects[static_cast<std::size_t>(c * 7) % objects.size()];
    }
    root.setActive(false);  // copies stay inactive: measure the copy, not awake
    for (auto _ : state) {
        auto& copy = engine.instantiate(root);
        benchmark::DoNotOptimize(&copy);
        // Destroying the copy is left out of the time, and keeps copies from piling up between
        // iterations.
        state.PauseTiming();
        engine.destroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TemplateCopy)->Unit(benchmark::kMicrosecond);

std::filesystem::path benchStorePath() {
    return std::filesystem::temp_directory_path() /
           ("corvane-bench-" + std::to_string(getpid()) + ".sqlite");
}

void removeStore(const std::filesystem::path& path) {
    for (const char* suffix : {"", "-wal", "-shm", ".lock"})
        std::filesystem::remove(path.string() + suffix);
}

void BM_PrefsWrite(benchmark::State& state) {
    const auto path = benchStorePath();
    {
        engine::PreferenceStore store(path);
        int i = 0;
        for (auto _ : state)
            store.setInt("Currency", ++i);
    }
    removeStore(path);
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMicrosecond);

void BM_PrefsRead(benchmark::State& state) {
    const auto path = benchStorePath();
    {
        engine::PreferenceStore store(path);
        for (int i = 0; i < 200; ++i)
            store.setInt("key" + std::to_string(i), i);
        store.setInt("Currency", 1087);
        // Built once, so the loop doesn't time making the string.
        const std::string key = "Currency";
        for (auto _ : state)
            benchmark::DoNotOptimize(store.getInt(key));
    }
    removeStore(path);
}
BENCHMARK(BM_PrefsRead);

}  // namespace
