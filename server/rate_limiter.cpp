/*
 * Decides whether a key may make one more request, working out the refill from the time passed at
 * each call instead of using a timer; one mutex guards the buckets.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <utility>

namespace leaderboard_server {

namespace {

// Past this many keys, full buckets (idle keys) are dropped.
constexpr std::size_t kPruneAbove = 100000;

}  // namespace

RateLimiter::RateLimiter(double perSecond, double burst, Now now)
    : perSecond_(perSecond), burst_(std::max(burst, 1.0)), now_(std::move(now)) {}

// At 1 per second and a burst of 10, 4 tokens become 7 after 3 seconds and stop at 10.
double RateLimiter::refilled(const Bucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.refilled).count();
    return std::min(burst_, bucket.tokens + seconds * perSecond_);
}

bool RateLimiter::allow(const std::string& key) {
    if (perSecond_ <= 0.0)
        return true;
    const Clock::time_point now = now_();
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kPruneAbove) {
        // Nothing is lost by this: a key seen anew starts with a full bucket.
        std::erase_if(buckets_,
                      [&](const auto& entry) { return refilled(entry.second, now) >= burst_; });
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    bucket.tokens = refilled(bucket, now);
    bucket.refilled = now;
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

}  // namespace leaderboard_server
