#pragma once
// Ads from an ad server speaking the industry's video-ad serving format
// (VAST): the document at the server's URL is fetched, wrappers are followed
// to a bounded depth, the media file is fetched and decoded, all on a worker
// thread. A document that is malformed, too large, loops through wrappers or
// points at a missing or broken media file is a no fill with one log line,
// reported to the error URLs it named.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ads/ad_provider.h"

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
    ~VastProvider() override;

    void fetch(AdFormat format, const std::string& adUnitId, Done done) override;

  private:
    struct Job {
        AdFormat format;
        Done done;
    };
    void run();
    FetchResult serve(AdFormat format);

    std::string serverUrl_;
    std::shared_ptr<engine::MainThreadQueue> mainThread_;
    std::shared_ptr<UrlPinger> pinger_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace ads
