/*
 * Keeps at most one video ready and turns presenter callbacks into events. The answer to loadAd()
 * fills the slot that show() hands to the presenter, and a shared generation counter decides which
 * answer still counts.
 */
#include "platform/ads/rewarded_video.h"

#include "platform/ads/ad_network.h"

namespace ads {

RewardBasedVideoAd::RewardBasedVideoAd(AdNetwork& network)
    : network_(network), generation_(std::make_shared<std::uint64_t>(0)) {}

RewardBasedVideoAd::~RewardBasedVideoAd() {
    // Any answer still on its way finds a generation that never matches.
    ++*generation_;
}

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    return network().rewardedVideo();
}

void RewardBasedVideoAd::loadAd(const AdRequest&, const std::string& adUnitId) {
    // With loads 1 and 2 in flight the counter stands at 2, so the answer carrying 1 is dropped
    // without raising an event.
    const std::uint64_t mine = ++*generation_;
    std::weak_ptr<std::uint64_t> generation = generation_;
    network_.fetch(AdFormat::RewardedVideo, adUnitId, [this, generation, mine](FetchResult result) {
        // The lock fails once this object is gone, so it has to come before any use of `this`.
        auto current = generation.lock();
        if (!current || *current != mine)
            return;
        if (!result.creative) {
            OnAdFailedToLoad.raise(result.error);
            return;
        }
        // Stored before the event is raised, so that a handler can call show() at once.
        loaded_ = std::move(result.creative);
        OnAdLoaded.raise();
    });
}

void RewardBasedVideoAd::show() {
    if (!loaded_)
        return;
    const std::uint64_t showId = network_.nextShowId();
    AdPresenter::Callbacks callbacks;
    callbacks.opened = [this] { OnAdOpening.raise(); };
    callbacks.started = [this] { OnAdStarted.raise(); };
    callbacks.rewarded = [this, showId] { OnAdRewarded.raise(Reward{1.0, "coins", showId}); };
    callbacks.closed = [this](ShowResult) { OnAdClosed.raise(); };
    if (network_.presenter().showFullScreen(loaded_, AdPresenter::Style::Video,
                                            std::move(callbacks)))
        loaded_.reset();
}

}  // namespace ads
