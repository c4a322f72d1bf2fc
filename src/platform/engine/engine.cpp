/*
 * Sets the clocks once at the top of a frame, then calls the subsystems, the object world, the
 * scheduler and the scene manager in a fixed order, so all of them work from the same frame time.
 * A constructed engine registers itself in current_, through which the free functions reach it
 * until its destructor has finished with the services. The preference store and the resources are
 * made on first request from the path held at that moment; a path set later does not change them.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/engine/assert.h"
#include "platform/engine/prefs.h"
#include "platform/engine/resources.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace detail {
double gameClock() {
    return Engine::exists() ? Engine::current().clock().time() : 0.0;
}
double unscaledClock() {
    return Engine::exists() ? Engine::current().clock().unscaledTime() : 0.0;
}
}  // namespace detail

Engine::Engine() {
    if (current_)
        throw std::logic_error("only one engine may exist at a time");
    current_ = this;
}

Engine::~Engine() {
    // Everything goes as in a scene unload: onDisable, then onDestroy.
    scenes_.unloadAll();
    scheduler_.clear();
    prefs_.reset();
    // Subsystems go from the last made to the first. The slot is nulled before the pop, so a
    // destructor that calls findSubsystem() for its own type gets null rather than a
    // half-destroyed object.
    while (!subsystems_.empty()) {
        std::replace(subsystemsBySlot_.begin(), subsystemsBySlot_.end(), subsystems_.back().get(),
                     static_cast<Subsystem*>(nullptr));
        subsystems_.pop_back();
    }
    for (auto slot = serviceOrder_.rbegin(); slot != serviceOrder_.rend(); ++slot)
        services_[*slot].reset();
    current_ = nullptr;
}

Engine& Engine::current() {
    if (!current_)
        throw std::logic_error("no engine exists");
    return *current_;
}

bool Engine::exists() {
    return current_ != nullptr;
}

// Loops by index because a step may call subsystem<T>(), whose push_back can move the vector's
// storage and would invalidate iterators.
template <class Step>
void Engine::eachSubsystem(Step step) {
    // A subsystem made during a pass takes part in it.
    for (std::size_t i = 0; i < subsystems_.size(); ++i)
        step(*subsystems_[i]);
}

void Engine::frame(float realSeconds) {
    // A negative time counts as 0 and a long stall as maximumDeltaTime_, which limits how many
    // physics steps the loop below has to catch up.
    const float unscaled = std::clamp(realSeconds, 0.0f, clock_.maximumDeltaTime_);
    ++clock_.frameCount_;
    clock_.unscaledDeltaTime_ = unscaled;
    clock_.unscaledTime_ += unscaled;
    clock_.deltaTime_ = unscaled * clock_.timeScale_;
    clock_.time_ += clock_.deltaTime_;

    eachSubsystem([](Subsystem& s) { s.frameBegin(); });
    world_.runPendingStarts();

    // With steps of 0.02 and time_ at 0.05, a fixedTime_ of 0 advances to 0.02 and 0.04, then
    // stops because 0.06 is past 0.05. The 1e-9 lets a step run when rounding leaves time_ just
    // short of its boundary.
    while (clock_.fixedTime_ + Clock::kFixedStep <= clock_.time_ + 1e-9) {
        clock_.fixedTime_ += Clock::kFixedStep;
        clock_.inFixedStep_ = true;
        eachSubsystem([](Subsystem& s) { s.physicsStepBegin(); });
        world_.runPendingStarts();
        world_.fixedUpdate();
        eachSubsystem([](Subsystem& s) { s.physicsStep(Clock::kFixedStep); });
        clock_.inFixedStep_ = false;
    }
    // In that example (0.05 - 0.04) / 0.02 gives 0.5. The tolerance can leave fixedTime_ slightly
    // ahead of time_, and the clamp below turns that negative blend into 0.
    const float blend = static_cast<float>((clock_.time_ - clock_.fixedTime_) / Clock::kFixedStep);
    eachSubsystem([&](Subsystem& s) { s.physicsStepsDone(std::clamp(blend, 0.0f, 1.0f)); });

    world_.runPendingStarts();
    world_.update();
    scheduler_.runFrameStage();
    world_.runPendingStarts();
    world_.lateUpdate();
    eachSubsystem([](Subsystem& s) { s.frameRender(); });

    world_.flushDestroyed();
    scheduler_.sweep();
    scenes_.processLoads();
#if CORVANE_CHECKS
    for (const std::string& problem : validate())
        CORVANE_ASSERT(false, static_cast<const SceneObject*>(nullptr), problem);
#endif
}

void Engine::setPreferencesPath(std::filesystem::path path) {
    prefsPath_ = std::move(path);
}

PreferenceStore& Engine::prefs() {
    if (!prefs_) {
        prefs_ = prefsPath_.empty() ? PreferenceStore::openDefault()
                                    : std::make_unique<PreferenceStore>(prefsPath_);
    }
    return *prefs_;
}

void Engine::setResourcesRoot(std::filesystem::path root) {
    resourcesRoot_ = std::move(root);
}

Resources& Engine::resources() {
    if (!resources_) {
        resources_ = resourcesRoot_.empty() ? std::make_unique<Resources>()
                                            : std::make_unique<Resources>(resourcesRoot_);
    }
    return *resources_;
}

// typeSlot<T>() calls this once per type, and the number then holds for the whole process, across
// engines. Subsystems and services share the count, so their slot vectors can have gaps.
std::size_t Engine::nextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Engine::quit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

}  // namespace engine
