#pragma once
// One thread that runs network requests in order from a bounded queue, so the
// main thread never waits for the network.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace game_services {

class RequestWorker {
  public:
    struct Job {
        std::function<void()> run;      // on the worker thread
        std::function<void()> abandon;  // instead of run, when the worker stops first
    };

    explicit RequestWorker(std::size_t capacity);
    // Abandons what still waits, lets the running job end and joins.
    ~RequestWorker();
    RequestWorker(const RequestWorker&) = delete;

    // False (and nothing queued) when the queue is full.
    bool submit(Job job);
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

}  // namespace game_services
