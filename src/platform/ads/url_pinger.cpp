/*
 * Queues each URL as one bounded GET on the worker and ignores the result.
 */
#include "platform/ads/url_pinger.h"

#include "platform/ads/http_fetch.h"

namespace ads {

void UrlPinger::ping(std::string url) {
    worker_.submit([url = std::move(url)] {
        httpGet(url, HttpLimits{.maxBytes = 64 * 1024, .timeoutSeconds = 2});
    });
}

}  // namespace ads
