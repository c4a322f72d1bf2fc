/*
 * Runs coroutines and named timers on behalf of components, all against one clock. Stopping or
 * cancelling only marks an entry, and sweep erases it later, so the loops here can run handlers
 * that start, stop or cancel things without losing their place. Each entry holds the owner twice:
 * a Ref that tells whether it still exists, and a plain address used only for matching. A
 * coroutine frame is destroyed exactly once, by stopRoutine, sweep or clear, and not while it is
 * executing.
 */
#include "platform/engine/scheduler.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/detail/callback_guard.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"

namespace engine {

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {}

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::clear() {
    for (auto& routine : routines_) {
        if (routine->handle)
            routine->handle.destroy();
    }
    routines_.clear();
    timers_.clear();
}

void Scheduler::runFrameStage() {
    fireTimers();
    resumeRoutines();
    mainThreadQueue_->drain();
}

void Scheduler::sweep() {
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& routine) {
        // A routine still executing is kept even when stopped, since destroying a coroutine that
        // is not suspended is undefined behaviour.
        if (!routine->stopped || routine->running)
            return false;
        if (routine->handle)
            routine->handle.destroy();
        return true;
    });
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled || !t.owner; });
}

// ---------------------------------------------------------------- routines

RoutineId Scheduler::startRoutine(Component& owner, Routine routine) {
    if (!owner.sceneObject().isLiveAndActive()) {
        log("Routine not started: " + owner.name() + " is inactive");
        return 0;
    }
    Routine::Handle handle = routine.release();
    if (!handle)
        return 0;
    auto running = std::make_unique<RunningRoutine>();
    // Ids start at 1, because 0 tells the caller that nothing was started.
    running->id = ++lastRoutineId_;
    running->owner = Ref<Component>(&owner);
    running->ownerKey = &owner;
    running->handle = handle;
    running->suspendedFrame = clock_.frameCount();
    RunningRoutine& started = *running;
    routines_.push_back(std::move(running));
    // The first stage runs before this returns, so the routine may already be finished when the
    // caller gets its id. It is listed beforehand so that its own code can stop it, and the
    // reference survives growth of the list because entries are held by pointer.
    resume(started);
    return started.id;
}

void Scheduler::resume(RunningRoutine& routine) {
    // While this is set, stopRoutine and sweep leave the frame alone.
    routine.running = true;
    routine.handle.resume();
    routine.running = false;
    routine.suspendedFrame = clock_.frameCount();
    // Taken out of the promise so that the failure is reported only once.
    if (auto failure = std::exchange(routine.handle.promise().failure, nullptr)) {
        if (Component* owner = routine.owner.get())
            detail::reportCallbackFailure(*owner, "A routine", failure);
        else
            log("A routine failed after its component was destroyed");
    }
    if (routine.handle.done())
        routine.stopped = true;
}

bool Scheduler::ready(const RunningRoutine& routine) const {
    const auto& promise = routine.handle.promise();
    switch (promise.waitKind) {
        case Routine::WaitKind::NextFrame:
            return true;
        case Routine::WaitKind::GameTime:
            return clock_.time() >= promise.resumeAt;
        case Routine::WaitKind::UnscaledTime:
            return clock_.unscaledTime() >= promise.resumeAt;
        case Routine::WaitKind::Condition:
            // An empty condition counts as met.
            return !promise.condition || promise.condition();
    }
    return true;
}

void Scheduler::resumeRoutines() {
    // Routines started during this pass lie beyond the count; they have already had their first
    // stage.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningRoutine& routine = *routines_[i];
        if (routine.stopped || routine.running)
            continue;
        if (!routine.owner) {
            routine.stopped = true;
            continue;
        }
        // A routine suspended in frame 10 resumes in frame 11 at the earliest, even if its wait is
        // already over.
        if (clock_.frameCount() > routine.suspendedFrame && ready(routine))
            resume(routine);
    }
}

void Scheduler::stopRoutine(RoutineId id) {
    for (auto& routine : routines_) {
        if (routine->id != id || routine->stopped)
            continue;
        routine->stopped = true;
        // A routine that stops itself is destroyed once it has suspended.
        if (!routine->running) {
            routine->handle.destroy();
            // Nulled so that sweep and clear do not destroy the frame a second time.
            routine->handle = {};
        }
    }
}

void Scheduler::stopRoutines(const Component& owner) {
    for (auto& routine : routines_) {
        // stopRoutine erases no entry, so it can be called while walking the list.
        if (routine->ownerKey == &owner && !routine->stopped)
            stopRoutine(routine->id);
    }
}

// ---------------------------------------------------------------- timers

void Scheduler::addTimer(Component& owner, const std::string& name, float firstDelay,
                         float interval) {
    timers_.push_back({Ref<Component>(&owner), &owner, name, clock_.time() + firstDelay, interval});
}

void Scheduler::cancelTimers(const Component& owner, const std::string* name) {
    for (auto& timer : timers_) {
        if (timer.ownerKey == &owner && (!name || timer.name == *name))
            timer.cancelled = true;
    }
}

bool Scheduler::hasTimer(const Component& owner, const std::string& name) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.ownerKey == &owner && t.name == name && !t.cancelled && t.owner;
    });
}

void Scheduler::fireTimers() {
    // Timers added by a handler wait for the next pass, even with no delay.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = timers_[i];
        if (timer.cancelled || clock_.time() < timer.dueAt)
            continue;
        Component* owner = timer.owner.get();
        if (!owner) {
            timer.cancelled = true;
            continue;
        }
        if (timer.interval > 0.0f) {
            // Counted from the due time, not from now, so the rhythm does not drift. A timer due
            // at 1.0 with interval 0.5, first seen at 2.2, fires once in each of three passes (due
            // 1.0, 1.5, 2.0) and then waits for 2.5.
            timer.dueAt += timer.interval;
        } else {
            // A one-shot timer is spent before its handler runs, so hasTimer no longer counts it
            // there and the handler may add it anew. It is spent even if the inactive check below
            // skips the call.
            timer.cancelled = true;
        }
        // A pooled, inactive object keeps its schedule but is not called.
        if (!owner->sceneObject().isLiveAndActive())
            continue;
        const std::string name = timer.name;  // the handler may add timers
        if (!owner->receiveMessage(name, {})) {
            log("Timer '" + name + "' has no handler on " + owner->name());
        }
    }
}

}  // namespace engine
