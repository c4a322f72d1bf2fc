/*
 * Collects tasks under a mutex and runs them in batches on the thread that drains.
 */
#include "platform/engine/main_thread_queue.h"

#include <utility>

namespace engine {

void MainThreadQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<Task> ready;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch lets the lock go before tasks run, so a task can post without
        // deadlocking.
        ready.swap(pending_);
    }
    for (auto& task : ready)
        task();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
