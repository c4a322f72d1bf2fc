/*
 * Holds one interstitial for the whole process: the first copy to awake claims the slot and
 * requests an ad. Showing works only once that ad has loaded; otherwise it just logs, and
 * requesting another is left to the caller.
 */
#include "ads/interstitial.h"

#include "ads/ad_claims.h"
#include "platform/ads/ad_types.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace adverts {

bool Interstitial::created() {
    return adClaims().interstitial;
}

void Interstitial::awake() {
    if (claimOrRemove(*this, adClaims().interstitial))
        RequestInterstitial();
}

void Interstitial::start() {
    engine::logDebug("Start");
}

void Interstitial::RequestInterstitial() {
    interstitialID = adUnitFor(AndroidBannerID, iOSBannerID, interstitialID);
    // A new object for each request, so isLoaded speaks of the latest one only.
    interstitial = std::make_shared<ads::InterstitialAd>(interstitialID);
    interstitial->loadAd(ads::AdRequest::Builder().build());
}

void Interstitial::ShowAdInter() {
    engine::logDebug("Showing Ad Interstitial");
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return;
    }
    engine::logDebug("Not Loaded AdInter");
}

}  // namespace adverts
