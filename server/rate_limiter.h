#pragma once
// A token bucket per key (a client address, a player): `burst` requests at
// once, refilled at `perSecond`. A rate of 0 or less lets everything through.

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace leaderboard_server {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    RateLimiter(double perSecond, double burst, Now now = Clock::now);

    // Takes one request from the key's bucket; false when it is empty.
    bool allow(const std::string& key);

  private:
    struct Bucket {
        double tokens;
        Clock::time_point refilled;
    };
    double refilled(const Bucket& bucket, Clock::time_point now) const;

    double perSecond_;
    double burst_;
    Now now_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace leaderboard_server
