#pragma once
// A banner: an ad-unit id, a size and an edge of the screen. It shows as
// soon as it has loaded unless hidden; a failed load leaves it invisible.

#include <memory>
#include <string>

#include "platform/ads/ad_presenter.h"
#include "platform/ads/ad_types.h"

namespace ads {

class BannerView {
  public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    // Takes the banner off the screen for good.
    void destroy();

    const std::string& adUnitId() const { return adUnitId_; }
    AdPosition position() const;
    bool isLoaded() const;
    bool isVisible() const;

  private:
    std::string adUnitId_;
    std::shared_ptr<BannerSlot> slot_;
};

}  // namespace ads
