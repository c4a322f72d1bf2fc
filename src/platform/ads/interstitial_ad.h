#pragma once
// A full-screen ad loaded ahead and shown once.

#include <memory>
#include <string>

#include "platform/ads/ad_types.h"

namespace ads {

struct Creative;

class InterstitialAd {
  public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    // Shows the loaded ad; nothing when none is loaded or a full-screen ad is
    // already up. A shown ad is used up.
    void show();
    void destroy();

    const std::string& adUnitId() const { return adUnitId_; }

  private:
    struct State {
        std::shared_ptr<Creative> creative;
        bool destroyed = false;
    };
    std::string adUnitId_;
    std::shared_ptr<State> state_;
};

}  // namespace ads
