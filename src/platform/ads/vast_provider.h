#pragma once
// Ads from an ad server speaking the industry's video-ad serving format
// (VAST): the document at the server's URL is fetched, wrappers are followed
// to a bounded depth, the media file is fetched and decoded, all on a worker
// thread. A document that is malformed, too large, loops through wrappers or
// points at a missing or broken media file is a no fill with one log line,
// reported to the error URLs it named.

#include <memory>
#include <string>

#include "platform/ads/ad_provider.h"
#include "platform/engine/worker_thread.h"

namespace engine {
class MainThreadQueue;
}

namespace ads {

class UrlPinger;

class VastProvider final : public AdProvider {
  public:
    static constexpr int kMaxWrapperDepth = 5;
    static constexpr std::size_t kMaxDocumentBytes = 256 * 1024;
    static constexpr std::size_t kMaxMediaBytes = 16 * 1024 * 1024;

    explicit VastProvider(std::string serverUrl);

    void fetch(AdFormat format, const std::string& adUnitId, Done done) override;

  private:
    FetchResult serve(AdFormat format);

    std::string serverUrl_;
    std::shared_ptr<engine::MainThreadQueue> mainThread_;
    std::shared_ptr<UrlPinger> pinger_;
    // Answers posted to the main thread are dropped once this is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    engine::WorkerThread worker_;  // last: it stops before the rest goes
};

}  // namespace ads
