#pragma once
// The ad network of one engine: the provider ads come from (the offline house
// ads by default, an ad server when one is set), the presenter that puts them
// on the screen, the shared rewarded video and the video-ad service.
// Everything it hands the game happens on the main thread at the start of a
// frame, never inside the call that asked for it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_presenter.h"
#include "platform/ads/ad_provider.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/house_ads.h"
#include "platform/engine/engine.h"

namespace ads {

class RewardBasedVideoAd;
class VideoAdService;

class AdNetwork final : public engine::Subsystem {
  public:
    AdNetwork();
    ~AdNetwork() override;

    // Chooses the provider: none when off, the ad server when a URL is set,
    // else the house ads. Loads in flight with the old provider are dropped.
    void configure(AdSettings settings);
    const AdSettings& settings() const { return settings_; }
    // What the house ads show; kept across configure.
    void setHouseCreativeMaker(HouseCreativeMaker maker);

    // One creative for `format`; `done` runs later on the main thread.
    void fetch(AdFormat format, const std::string& adUnitId, AdProvider::Done done);

    AdPresenter& presenter() { return presenter_; }
    RewardBasedVideoAd& rewardedVideo() { return *rewardedVideo_; }
    VideoAdService& videoAds() { return *videoAds_; }
    // A new number for each full-screen showing.
    std::uint64_t nextShowId() { return ++lastShowId_; }

    void frameBegin() override;

  private:
    AdSettings settings_;
    HouseCreativeMaker houseMaker_;
    std::shared_ptr<AdProvider> provider_;
    std::vector<AdProvider::Done> refusals_;  // answered at the next frame
    AdPresenter presenter_;
    std::unique_ptr<RewardBasedVideoAd> rewardedVideo_;
    std::unique_ptr<VideoAdService> videoAds_;
    std::uint64_t lastShowId_ = 0;
    int overlayToken_ = 0;
};

// The current engine's ad network, made on first use.
AdNetwork& network();

}  // namespace ads
