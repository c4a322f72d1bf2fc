#pragma once
// Work handed to the main thread from any other thread.
//
// Platforms that answer from worker threads (ads, game services) post their
// callbacks here; the engine runs them on the main thread at one fixed point of
// each frame, after the timed routines and before lateUpdate. Workers keep the
// queue by shared_ptr, so a post that arrives after the engine is gone is
// simply never run.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    using Task = std::function<void()>;

    // Safe from any thread.
    void post(Task task);
    // Main thread only: runs what was posted before this call, in order. Tasks
    // posted while draining wait for the next drain.
    void drain();
    bool empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Task> pending_;
};

}  // namespace engine
