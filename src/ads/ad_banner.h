#pragma once
// The one banner of the process, on the object "AdBanner" that survives
// scene loads. Later copies (a scene loaded again) remove themselves.

#include <memory>
#include <string>

#include "platform/ads/banner_view.h"
#include "platform/engine/component.h"

namespace adverts {

class AdBanner final : public engine::Behaviour<AdBanner> {
  public:
    std::shared_ptr<ads::BannerView> bannerView;
    std::string bannerViewID;
    std::string AndroidBannerID;
    std::string iOSBannerID;
    std::string altStoreBannerID;

    // Whether a banner component has claimed the process.
    static bool created();

    void awake() override;
    void start() override;

    void RequestBanner();
    void RequestTopBanner();
    void ShowAdBanner();
    void HideAdBanner();

  private:
    void request(ads::AdPosition position);
};

}  // namespace adverts
