#pragma once
// The scheduler: timed routines, repeating timers and the main-thread queue.
// The engine runs its three stages once a frame, after the frame updates:
// due timers, then routines, then work posted from other threads.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class Clock;
class Component;

class Scheduler {
  public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;

    // Starting a routine on an inactive object logs a line and returns 0.
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);

    void addTimer(Component& owner, const std::string& name, float firstDelay, float interval);
    // Every timer of the owner when `name` is null.
    void cancelTimers(const Component& owner, const std::string* name);
    bool hasTimer(const Component& owner, const std::string& name) const;

    // Work from other threads runs on the main thread each frame, after the
    // timed routines. Keep the shared_ptr in a worker, not the engine.
    const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return mainThreadQueue_; }
    void postToMainThread(MainThreadQueue::Task task) { mainThreadQueue_->post(std::move(task)); }

    // The frame's stage: due timers, routines, posted work.
    void runFrameStage();
    // End of frame: finished routines and spent timers go.
    void sweep();
    // Destroys every routine frame without resuming it.
    void clear();

  private:
    struct RunningRoutine {
        RoutineId id;
        Ref<Component> owner;
        const Component* ownerKey;
        Routine::Handle handle;
        long suspendedFrame;
        bool stopped = false;
        bool running = false;
    };
    struct Timer {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        double dueAt;
        float interval;
        bool cancelled = false;
    };

    void fireTimers();
    void resumeRoutines();
    void resume(RunningRoutine& routine);
    bool ready(const RunningRoutine& routine) const;

    const Clock& clock_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    RoutineId lastRoutineId_ = 0;
    std::vector<Timer> timers_;
    std::shared_ptr<MainThreadQueue> mainThreadQueue_ = std::make_shared<MainThreadQueue>();
};

}  // namespace engine
