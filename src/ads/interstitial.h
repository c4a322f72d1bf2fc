#pragma once
// The one interstitial of the process, on the object "Interstitial" that
// survives scene loads. Later copies remove themselves.

#include <memory>
#include <string>

#include "platform/ads/interstitial_ad.h"
#include "platform/engine/component.h"

namespace adverts {

class Interstitial final : public engine::Behaviour<Interstitial> {
  public:
    std::shared_ptr<ads::InterstitialAd> interstitial;
    std::string interstitialID;
    // Holds the interstitial's id despite its name.
    std::string AndroidBannerID;
    std::string iOSBannerID;
    std::string altStoreInterID;

    static bool created();

    void awake() override;
    void start() override;

    void RequestInterstitial();
    void ShowAdInter();
};

}  // namespace adverts
