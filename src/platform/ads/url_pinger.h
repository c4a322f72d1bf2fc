#pragma once
// Fire-and-forget GET requests on one worker thread. A failure is dropped;
// requests waiting when the pinger is destroyed are abandoned, the one in
// flight ends within its short time-out.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace ads {

class UrlPinger {
  public:
    UrlPinger();
    ~UrlPinger();
    UrlPinger(const UrlPinger&) = delete;

    void ping(std::string url);

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace ads
