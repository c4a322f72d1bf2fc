#pragma once
// The video-ad service: initialised with the game's id, it keeps one video
// loaded ahead for each placement and shows it with a result callback,
// called exactly once per show on the main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"

namespace ads {

class AdNetwork;
struct Creative;

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class VideoAdService {
  public:
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    // After a failed load, the next try waits this long (real seconds).
    static constexpr double kRetrySeconds = 5.0;

    explicit VideoAdService(AdNetwork& network);
    ~VideoAdService();

    // The current engine's service.
    static VideoAdService& instance();

    // Starts loading the placements; later calls change nothing.
    void initialize(const std::string& gameId);
    bool isInitialized() const { return !gameId_.empty(); }
    const std::string& gameId() const { return gameId_; }

    bool isReady(const std::string& placement = kDefaultPlacement) const;
    // Not ready: the callback gets Failed, at the next frame.
    void show(const std::string& placement = kDefaultPlacement, ShowOptions options = {});

    // Main thread, each frame: starts the loads that are due.
    void frame(float realSeconds);

  private:
    struct Placement {
        std::shared_ptr<Creative> loaded;
        bool loading = false;
        double retryAt = 0.0;
    };
    void load(const std::string& name);

    AdNetwork& network_;
    std::string gameId_;
    std::map<std::string, Placement> placements_;
    double now_ = 0.0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<std::function<void()>> failedShows_;
};

}  // namespace ads
