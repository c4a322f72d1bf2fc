/*
 * Passes the game's ad calls on to the banner and interstitial, which start looks up by object
 * name, and to the video-ad service. Scene 0 sets up that service and hides the banner, scenes 1
 * to 3 show it, and other scenes leave it as it was. Banner and interstitial calls do nothing
 * while their object is absent.
 */
#include "ads/ads_controller.h"

#include "platform/ads/video_ad_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace adverts {
namespace {

template <class T>
T* componentOn(const char* objectName) {
    engine::SceneObject* object = engine::Engine::current().findObject(objectName);
    return object ? object->getComponent<T>() : nullptr;
}

}  // namespace

void AdsController::start() {
    inter = componentOn<Interstitial>("Interstitial");
    banner = componentOn<AdBanner>("AdBanner");
    const int buildIndex = engine::Engine::current().activeScene().buildIndex();
    if (buildIndex == 0) {
        ads::VideoAdService::instance().initialize(videoAdGameId);
        HideAdBanner();
    } else if (buildIndex >= 1 && buildIndex <= 3) {
        ShowAdBanner();
    }
}

void AdsController::ShowAdBanner() {
    if (AdBanner* b = banner.get(); b && b->bannerView)
        b->bannerView->show();
}

void AdsController::HideAdBanner() {
    if (AdBanner* b = banner.get(); b && b->bannerView)
        b->bannerView->hide();
}

void AdsController::showAdInter() {
    Interstitial* i = inter.get();
    if (!i)
        return;
    i->ShowAdInter();
    // Requested after every call, shown or not, so that a new ad is on its way for the next one.
    i->RequestInterstitial();
}

void AdsController::ShowVideoAd() {
    auto& service = ads::VideoAdService::instance();
    if (service.isReady())
        service.show();
    engine::logDebug("ShowVideoAd");
}

}  // namespace adverts
