/*
 * Claims the process's banner slot on awake; only the copy that wins it builds a banner view and
 * starts loading an ad. Showing and hiding act on that view and do nothing before one is
 * requested.
 */
#include "ads/ad_banner.h"

#include "ads/ad_claims.h"
#include "platform/ads/ad_types.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace adverts {

bool AdBanner::created() {
    return adClaims().banner;
}

void AdBanner::awake() {
    if (claimOrRemove(*this, adClaims().banner))
        RequestBanner();
}

void AdBanner::start() {
    engine::logDebug("Start");
}

void AdBanner::RequestBanner() {
    request(ads::AdPosition::Bottom);
}

void AdBanner::RequestTopBanner() {
    request(ads::AdPosition::Top);
}

void AdBanner::request(ads::AdPosition position) {
    bannerViewID = adUnitFor(AndroidBannerID, iOSBannerID, bannerViewID);
    // A further request, such as one for the top, puts a new view in place of the one held here.
    bannerView = std::make_shared<ads::BannerView>(bannerViewID, ads::AdSize::banner(), position);
    bannerView->loadAd(ads::AdRequest::Builder().build());
}

void AdBanner::ShowAdBanner() {
    if (bannerView)
        bannerView->show();
}

void AdBanner::HideAdBanner() {
    if (bannerView)
        bannerView->hide();
}

}  // namespace adverts
