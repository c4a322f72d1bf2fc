#pragma once
// The rewarded video, one per ad network and shared by the whole game. Its
// six events are raised on the main thread; `rewarded` comes at most once
// per showing and only for a video that played to its end, always before
// `closed`.

#include <memory>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/engine/event.h"

namespace ads {

class AdNetwork;
struct Creative;

class RewardBasedVideoAd {
  public:
    explicit RewardBasedVideoAd(AdNetwork& network);
    ~RewardBasedVideoAd();

    // The current engine's shared rewarded video.
    static RewardBasedVideoAd& Instance();

    // A new load replaces a load still in flight.
    void loadAd(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const { return loaded_ != nullptr; }
    // Shows the loaded video (used up); nothing when none is loaded.
    void show();

    engine::Event<> OnAdLoaded;
    engine::Event<const std::string&> OnAdFailedToLoad;
    engine::Event<> OnAdOpening;
    engine::Event<> OnAdStarted;
    engine::Event<const Reward&> OnAdRewarded;
    engine::Event<> OnAdClosed;

  private:
    AdNetwork& network_;
    std::shared_ptr<Creative> loaded_;
    // Answers to an older load are dropped; the flag outlives this object.
    std::shared_ptr<std::uint64_t> generation_;
};

}  // namespace ads
