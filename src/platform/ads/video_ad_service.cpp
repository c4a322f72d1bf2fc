/*
 * Keeps a slot per placement and refills it from frame(), which must be called regularly: it
 * advances the clock, delivers failed shows and starts due loads. A slot goes from empty to
 * loading to loaded, and show() empties it again.
 */
#include "platform/ads/video_ad_service.h"

#include "platform/ads/ad_network.h"

namespace ads {

VideoAdService::VideoAdService(AdNetwork& network) : network_(network) {}

VideoAdService::~VideoAdService() {
    *alive_ = false;
}

VideoAdService& VideoAdService::instance() {
    return network().videoAds();
}

void VideoAdService::initialize(const std::string& gameId) {
    if (isInitialized() || gameId.empty())
        return;
    gameId_ = gameId;
    // Indexing creates the empty slots; their retryAt of 0 makes them due at the next frame().
    placements_[kDefaultPlacement];
    placements_[kRewardedPlacement];
}

bool VideoAdService::isReady(const std::string& placement) const {
    auto it = placements_.find(placement);
    // A loaded video also counts as not ready while something is showing full screen.
    return it != placements_.end() && it->second.loaded != nullptr &&
           !network_.presenter().fullScreenShowing();
}

void VideoAdService::show(const std::string& placement, ShowOptions options) {
    // Copies of deliver share this one callback, and the exchange empties it before the call, so a
    // second delivery, even from inside the callback, does nothing.
    auto once =
        std::make_shared<std::function<void(ShowResult)>>(std::move(options.resultCallback));
    auto deliver = [once](ShowResult result) {
        if (auto callback = std::exchange(*once, nullptr))
            callback(result);
    };
    if (!isReady(placement)) {
        failedShows_.push_back([deliver] { deliver(ShowResult::Failed); });
        return;
    }
    Placement& slot = placements_[placement];
    AdPresenter::Callbacks callbacks;
    callbacks.closed = deliver;
    if (network_.presenter().showFullScreen(slot.loaded, AdPresenter::Style::Video,
                                            std::move(callbacks))) {
        slot.loaded.reset();
        // Due at once, so the next frame() starts loading a replacement.
        slot.retryAt = now_;
    }
}

void VideoAdService::load(const std::string& name) {
    Placement& slot = placements_[name];
    // Set before the fetch, so that an answer arriving within the call can still clear it.
    slot.loading = true;
    std::weak_ptr<bool> alive = alive_;
    network_.fetch(AdFormat::RewardedVideo, name, [this, alive, name](FetchResult result) {
        if (alive.expired())
            return;
        Placement& answered = placements_[name];
        answered.loading = false;
        answered.loaded = std::move(result.creative);
        // A load that fails when the clock reads 12 is tried again from 17 on.
        if (!answered.loaded)
            answered.retryAt = now_ + kRetrySeconds;
    });
}

void VideoAdService::frame(float realSeconds) {
    now_ += realSeconds;
    // The list is moved out first, because a callback may call show() and queue another failure;
    // that one waits for the next frame.
    auto failed = std::move(failedShows_);
    failedShows_.clear();
    for (auto& deliver : failed)
        deliver();
    for (auto& [name, slot] : placements_) {
        if (!slot.loaded && !slot.loading && now_ >= slot.retryAt)
            load(name);
    }
}

}  // namespace ads
