#include "platform/ads/url_pinger.h"

#include "platform/ads/http_fetch.h"

namespace ads {

UrlPinger::UrlPinger() : worker_([this] { run(); }) {}

UrlPinger::~UrlPinger() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void UrlPinger::ping(std::string url) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(url));
    }
    wake_.notify_one();
}

void UrlPinger::run() {
    for (;;) {
        std::string url;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            url = std::move(queue_.front());
            queue_.pop_front();
        }
        httpGet(url, HttpLimits{.maxBytes = 64 * 1024, .timeoutSeconds = 2});
    }
}

}  // namespace ads
