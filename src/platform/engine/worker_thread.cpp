/*
 * Runs queued jobs one at a time on its own thread. One mutex guards the queue and the stop flag,
 * and one condition variable wakes both the idle loop and a job waiting in pause().
 */
#include "platform/engine/worker_thread.h"

#include <utility>

namespace engine {

// thread_ is declared last, so the mutex, queue and flag exist before loop() uses them.
WorkerThread::WorkerThread(std::size_t capacity)
    : capacity_(capacity), thread_([this] { loop(); }) {}

WorkerThread::~WorkerThread() {
    stopSoon();
    thread_.join();
    for (Job& job : jobs_) {
        if (job.abandon)
            job.abandon();
    }
}

bool WorkerThread::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || jobs_.size() >= capacity_)
            return false;
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
    return true;
}

bool WorkerThread::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // A newly queued job also wakes this wait, but the predicate keeps it waiting until the time
    // is up or a stop comes.
    return !changed_.wait_for(lock, duration, [this] { return stopping_; });
}

void WorkerThread::stopSoon() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

void WorkerThread::loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested before taking a job, so a stop leaves the waiting ones for the destructor to
            // abandon.
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, because a job may call pause(), which takes the same mutex.
        job.run();
    }
}

}  // namespace engine
