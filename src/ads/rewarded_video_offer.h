#pragma once
// Offers the player a rewarded video for 1000 on the stored best one-way
// score: one video is kept loaded ahead, shown when the player agrees, and a
// reward raises the score and shows the success dialog. Each video pays at
// most once, however often the network reports its reward.

#include <cstdint>
#include <string>

#include "platform/ads/rewarded_video.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace engine {
class SceneObject;
}

namespace adverts {

class RewardedVideoOffer final : public engine::Behaviour<RewardedVideoOffer> {
  public:
    static constexpr int kReward = 1000;

    ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    engine::Ref<engine::SceneObject> adfail;
    engine::Ref<engine::SceneObject> adsuccess;
    engine::Ref<engine::SceneObject> adinfo;
    std::string rewardedAdUnitId;

    RewardedVideoOffer();
    RewardedVideoOffer(const RewardedVideoOffer& other);

    void start() override;
    void onDestroy() override;

    void showAdInfo();
    void showRewaredVideo();
    void UserOptToWatchAd();
    void dismissDial(engine::SceneObject* dialog);
    void RequestRewardBasedVideo();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const ads::Reward& reward);
    void HandleRewardBasedVideoClosed();

  private:
    void unsubscribe();

    struct Subscriptions {
        engine::SubscriptionToken loaded = 0, failed = 0, opening = 0, started = 0, rewarded = 0,
                                  closed = 0;
    } tokens_;
    bool subscribed_ = false;
    std::uint64_t lastPaidShow_ = 0;
};

}  // namespace adverts
