#pragma once
// One thread that runs jobs in the order they were queued, from a bounded
// queue, so the main thread never waits for slow work (network requests,
// decoding). Jobs still waiting when it stops are abandoned, the running one
// is waited for.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

class WorkerThread {
  public:
    struct Job {
        std::function<void()> run;  // on the worker thread
        std::function<void()>
            abandon;  // instead of run, when the worker stops first (may be empty)
    };

    explicit WorkerThread(std::size_t capacity = kUnbounded);
    // Abandons what still waits, lets the running job end and joins.
    static constexpr std::size_t kUnbounded = static_cast<std::size_t>(-1);

    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;

    // False (and nothing queued) when the queue is full.
    bool submit(Job job);
    bool submit(std::function<void()> run) { return submit(Job{std::move(run), {}}); }
    // On the worker thread: waits, unless the worker is stopping; false when
    // it is.
    bool pause(std::chrono::milliseconds duration);
    // Makes pause() return at once and refuses new jobs; the destructor then
    // joins.
    void stopSoon();

  private:
    void loop();

    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
