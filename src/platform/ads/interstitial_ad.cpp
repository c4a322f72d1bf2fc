/*
 * Holds one creative, loaded ahead, in a State block that the fetch callback reaches through a
 * weak pointer, so an answer arriving after destroy() or after the object's end is discarded.
 */
#include "platform/ads/interstitial_ad.h"

#include "platform/ads/ad_network.h"

namespace ads {

InterstitialAd::InterstitialAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), state_(std::make_shared<State>()) {}

InterstitialAd::~InterstitialAd() {
    destroy();
}

void InterstitialAd::loadAd(const AdRequest&) {
    if (state_->destroyed)
        return;
    std::weak_ptr<State> target = state_;
    network().fetch(AdFormat::Interstitial, adUnitId_, [target](FetchResult result) {
        auto state = target.lock();
        // A failed fetch changes nothing here: an earlier creative that is still unshown stays
        // loaded.
        if (state && !state->destroyed && result.creative)
            state->creative = std::move(result.creative);
    });
}

bool InterstitialAd::isLoaded() const {
    return !state_->destroyed && state_->creative;
}

void InterstitialAd::show() {
    if (!isLoaded())
        return;
    // The creative is given up when the presenter accepts it; after a refusal it stays loaded for
    // another show().
    if (network().presenter().showFullScreen(state_->creative, AdPresenter::Style::Interstitial,
                                             {}))
        state_->creative.reset();
}

void InterstitialAd::destroy() {
    state_->destroyed = true;
    state_->creative.reset();
}

}  // namespace ads
