/*
 * Connects the shared rewarded video's events to this component and turns a reward into points on
 * the saved best score. start subscribes and requests the first video, and closing a video
 * requests the next. UserOptToWatchAd shows a loaded video, or else opens the failure dialog and
 * requests again. Before start the video pointer is null, so a request does nothing and an attempt
 * to watch opens the failure dialog.
 */
#include "ads/rewarded_video_offer.h"

#include <sstream>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "saved_state/saved_game.h"

namespace adverts {
namespace {

// A dialog that is not set or is already gone is skipped.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get())
        o->setActive(active);
}

// A double in its shortest default text form ("1", "2.5").
std::string amountText(double amount) {
    // A stream drops trailing zeros, where std::to_string would give "1.000000".
    std::ostringstream text;
    text << amount;
    return text.str();
}

}  // namespace

// These methods are registered by name, so the strings, odd spelling included, must match what the
// senders use.
RewardedVideoOffer::RewardedVideoOffer() {
    onMessage("showAdInfo", &RewardedVideoOffer::showAdInfo);
    onMessage("showRewaredVideo", &RewardedVideoOffer::showRewaredVideo);
    onMessage("UserOptToWatchAd", &RewardedVideoOffer::UserOptToWatchAd);
    onMessage("RequestRewardBasedVideo", &RewardedVideoOffer::RequestRewardBasedVideo);
}

// A copy subscribes on its own when it starts.
RewardedVideoOffer::RewardedVideoOffer(const RewardedVideoOffer& other)
    : Behaviour(other),
      adfail(other.adfail),
      adsuccess(other.adsuccess),
      adinfo(other.adinfo),
      rewardedAdUnitId(other.rewardedAdUnitId) {}

void RewardedVideoOffer::start() {
    rewardBasedVideo = &ads::RewardBasedVideoAd::Instance();
    auto& video = *rewardBasedVideo;
    engine::Ref<RewardedVideoOffer> self(this);
    // The handlers go through a reference: a callback after this component
    // is gone finds it empty.
    auto guarded = [self](auto handler) {
        // Takes whatever arguments an event has, so one wrapper serves handlers with none, with a
        // message or with a reward.
        return [self, handler](auto&&... args) {
            if (RewardedVideoOffer* offer = self.get())
                (offer->*handler)(args...);
        };
    };
    tokens_.loaded =
        video.OnAdLoaded.subscribe(guarded(&RewardedVideoOffer::HandleRewardBasedVideoLoaded));
    tokens_.failed = video.OnAdFailedToLoad.subscribe(
        guarded(&RewardedVideoOffer::HandleRewardBasedVideoFailedToLoad));
    tokens_.opening =
        video.OnAdOpening.subscribe(guarded(&RewardedVideoOffer::HandleRewardBasedVideoOpened));
    tokens_.started =
        video.OnAdStarted.subscribe(guarded(&RewardedVideoOffer::HandleRewardBasedVideoStarted));
    tokens_.rewarded =
        video.OnAdRewarded.subscribe(guarded(&RewardedVideoOffer::HandleRewardBasedVideoRewarded));
    tokens_.closed =
        video.OnAdClosed.subscribe(guarded(&RewardedVideoOffer::HandleRewardBasedVideoClosed));
    subscribed_ = true;
    // Comes after the subscriptions, so that even a result delivered at once reaches the handlers.
    RequestRewardBasedVideo();
}

void RewardedVideoOffer::onDestroy() {
    unsubscribe();
}

void RewardedVideoOffer::unsubscribe() {
    // A component destroyed before its start has nothing to take back, and a second call finds the
    // flag cleared.
    if (!subscribed_ || !rewardBasedVideo)
        return;
    auto& video = *rewardBasedVideo;
    video.OnAdLoaded.unsubscribe(tokens_.loaded);
    video.OnAdFailedToLoad.unsubscribe(tokens_.failed);
    video.OnAdOpening.unsubscribe(tokens_.opening);
    video.OnAdStarted.unsubscribe(tokens_.started);
    video.OnAdRewarded.unsubscribe(tokens_.rewarded);
    video.OnAdClosed.unsubscribe(tokens_.closed);
    subscribed_ = false;
}

void RewardedVideoOffer::showAdInfo() {
    setActive(adinfo, true);
}

void RewardedVideoOffer::showRewaredVideo() {
    setActive(adinfo, false);
    UserOptToWatchAd();
}

void RewardedVideoOffer::UserOptToWatchAd() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        return;
    }
    setActive(adfail, true);
    RequestRewardBasedVideo();
}

void RewardedVideoOffer::dismissDial(engine::SceneObject* dialog) {
    if (dialog)
        dialog->setActive(false);
}

void RewardedVideoOffer::RequestRewardBasedVideo() {
    if (rewardBasedVideo)
        rewardBasedVideo->loadAd(ads::AdRequest::Builder().build(), rewardedAdUnitId);
}

void RewardedVideoOffer::HandleRewardBasedVideoLoaded() {
    engine::logDebug("HandleRewardBasedVideoLoaded event received");
}

// Makes no new request, so a failing network is not asked in a loop; the player's next attempt to
// watch makes one.
void RewardedVideoOffer::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    engine::logDebug("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void RewardedVideoOffer::HandleRewardBasedVideoOpened() {
    engine::logDebug("HandleRewardBasedVideoOpened event received");
}

void RewardedVideoOffer::HandleRewardBasedVideoStarted() {
    engine::logDebug("HandleRewardBasedVideoStarted event received");
}

void RewardedVideoOffer::HandleRewardBasedVideoRewarded(const ads::Reward& reward) {
    engine::logDebug("HandleRewardBasedVideoRewarded event received for " +
                     amountText(reward.amount) + " " + reward.type);
    // One payment per showing, however often it is reported.
    if (reward.showId != 0 && reward.showId == lastPaidShow_)
        return;
    // Reports with the ids 7, 7 and 8 pay twice, as the second 7 has returned above. An id of 0 is
    // exempt from that check.
    lastPaidShow_ = reward.showId;
    auto saved = saved_state::SavedGame::current();
    // Adds kReward whatever amount the network names: a best score of 2500 becomes 3500, while
    // reward.amount is only logged.
    saved.setBestScore(saved.bestScore() + kReward);
    setActive(adsuccess, true);
}

void RewardedVideoOffer::HandleRewardBasedVideoClosed() {
    engine::logDebug("HandleRewardBasedVideoClosed event received");
    // Runs whether or not the closed video brought a reward.
    RequestRewardBasedVideo();
}

}  // namespace adverts
