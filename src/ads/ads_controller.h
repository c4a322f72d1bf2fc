#pragma once
// The facade the game flow talks to about ads: one in every scene that
// shows them. It reaches the surviving banner and interstitial by name and
// applies the scene's banner rule when it starts.

#include <string>

#include "ads/ad_banner.h"
#include "ads/interstitial.h"
#include "gameplay/run/game_over_services.h"
#include "menus/roles/menu_roles.h"
#include "platform/engine/component.h"

namespace adverts {

class AdsController final : public engine::Behaviour<AdsController>,
                            public gameplay::InterstitialAds,
                            public menus::BannerAds {
  public:
    engine::Ref<Interstitial> inter;
    engine::Ref<AdBanner> banner;
    // The video-ad service's game id.
    std::string videoAdGameId;

    void start() override;

    void ShowAdBanner() override;
    void HideAdBanner() override;
    void showAdInter() override;
    void ShowVideoAd();
    void ShowPartnerAd() {}
};

}  // namespace adverts
