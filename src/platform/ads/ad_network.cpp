/*
 * Routes ad requests to the provider the settings select, and passes one frame tick to the
 * presenter, that provider and the video-ad service in turn. Requests made while there is no
 * provider are parked and answered with an error on a later tick. The overlay source registered on
 * construction draws the presenter's state and is removed again on destruction.
 */
#include "platform/ads/ad_network.h"

#include "platform/ads/rewarded_video.h"
#include "platform/ads/vast_provider.h"
#include "platform/ads/video_ad_service.h"
#include "platform/engine/input.h"
#include "platform/engine/overlay.h"

namespace ads {
namespace {
// Ads draw over every canvas of the game.
constexpr int kAdOverlayLayer = 100;
}  // namespace

AdNetwork::AdNetwork()
    : rewardedVideo_(std::make_unique<RewardBasedVideoAd>(*this)),
      videoAds_(std::make_unique<VideoAdService>(*this)) {
    // Input first, so that its frame starts before ours reads it.
    engine::input();
    overlayToken_ = engine::Engine::current().subsystem<engine::Overlay>().addSource(
        [this](engine::Overlay& overlay, glm::vec2 screen) { presenter_.draw(overlay, screen); },
        kAdOverlayLayer);
    configure(settings_);
}

AdNetwork::~AdNetwork() {
    // The lookup can yield null, in which case there is no source left to remove.
    if (auto* overlay = engine::Engine::current().findSubsystem<engine::Overlay>())
        overlay->removeSource(overlayToken_);
}

void AdNetwork::configure(AdSettings settings) {
    settings_ = std::move(settings);
    provider_.reset();
    if (!settings_.enabled)
        return;
    if (!settings_.serverUrl.empty()) {
        provider_ = std::make_shared<VastProvider>(settings_.serverUrl);
        return;
    }
    auto house = std::make_shared<HouseAdProvider>(settings_.house);
    // The network keeps its own copy of the maker, so it reaches the provider whether it was set
    // before or after configure.
    house->setCreativeMaker(houseMaker_);
    provider_ = std::move(house);
}

void AdNetwork::setHouseCreativeMaker(HouseCreativeMaker maker) {
    houseMaker_ = std::move(maker);
    if (auto* house = dynamic_cast<HouseAdProvider*>(provider_.get()))
        house->setCreativeMaker(houseMaker_);
}

void AdNetwork::fetch(AdFormat format, const std::string& adUnitId, AdProvider::Done done) {
    if (!provider_) {
        refusals_.push_back(std::move(done));
        return;
    }
    provider_->fetch(format, adUnitId, std::move(done));
}

void AdNetwork::frameBegin() {
    const float seconds = engine::Engine::current().clock().unscaledDeltaTime();
    presenter_.frame(seconds);
    // Keep the provider alive through its own answers (one may reconfigure).
    if (auto provider = provider_)
        provider->frame(seconds);
    // The list is emptied before the callbacks run, so a fetch made inside one is parked for the
    // next frame instead of growing the vector being walked.
    auto refusals = std::move(refusals_);
    refusals_.clear();
    for (auto& done : refusals)
        done(FetchResult{nullptr, "Ads are off"});
    videoAds_->frame(seconds);
}

AdNetwork& network() {
    return engine::Engine::current().subsystem<AdNetwork>();
}

}  // namespace ads
