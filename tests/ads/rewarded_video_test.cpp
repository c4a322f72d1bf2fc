/*
 * Follows rewarded videos from request to result, first through the offer component and then
 * through the video service. The offer tests watch or skip a showing and compare the stored best
 * score, the dialogs and the log. The service tests collect each show's result in a list, so that
 * both number and order can be checked. Both groups take their ads from the fixture's house
 * network, which fills a request after a tenth of a second.
 */
#include <gmock/gmock.h>

#include "ads/ads_fixture.h"
#include "ads/rewarded_video_offer.h"
#include "saved_state/saved_game.h"

using adverts::RewardedVideoOffer;

namespace {

class RewardedVideoTest : public ads_test::AdsFixture {
  protected:
    RewardedVideoTest() {
        engine.addScene("offer", [](engine::Scene&) {
            auto& e = engine::Engine::current();
            auto& offer = e.createObject("Offer").addComponent<RewardedVideoOffer>();
            // Each dialog starts hidden and is tied to its field under the same name, so the tests
            // can look it up by name while the offer uses the field.
            for (auto [name, field] :
                 {std::pair{"adfail", &offer.adfail}, std::pair{"adsuccess", &offer.adsuccess},
                  std::pair{"adinfo", &offer.adinfo}}) {
                engine::SceneObject& dialog = e.createObject(name);
                dialog.setActive(false);
                *field = &dialog;
            }
        });
        engine.addScene("elsewhere", [](engine::Scene&) {});
        engine.loadScene(0);
        step();
    }
    RewardedVideoOffer& offer() { return *engine.findObjectOfType<RewardedVideoOffer>(); }
    ads::RewardBasedVideoAd& video() { return ads::RewardBasedVideoAd::Instance(); }
    int best() const { return saved_state::SavedGame::current().bestScore(); }
    // An object that cannot be found counts as not shown.
    bool dialogShown(const char* name) {
        auto* d = engine.findObject(name);
        return d && d->activeSelf();
    }
    void loaded() {
        ASSERT_TRUE(runner.runUntil([&] { return video().isLoaded(); }, 120));
    }
    // Accepts the offer and lets the video run out without pressing anything. A failed ASSERT in
    // here leaves only this helper, and the calling test goes on.
    void watchToTheEnd() {
        loaded();
        offer().showAdInfo();
        offer().showRewaredVideo();
        ASSERT_TRUE(presenter().fullScreenShowing());
        ASSERT_TRUE(runner.runUntil([&] { return !presenter().fullScreenShowing(); }, 1200));
    }
};

TEST_F(RewardedVideoTest, AWatchedVideoPaysOnceWithItsLinesAndTheNextVideoLoads) {
    loaded();
    EXPECT_TRUE(logs.contains("HandleRewardBasedVideoLoaded event received"));
    watchToTheEnd();
    EXPECT_EQ(best(), 1000) << "from no stored best score";
    EXPECT_TRUE(dialogShown("adsuccess"));
    EXPECT_FALSE(dialogShown("adinfo"));
    EXPECT_THAT(logs.lines(),
                testing::IsSupersetOf({"HandleRewardBasedVideoOpened event received",
                                       "HandleRewardBasedVideoStarted event received",
                                       "HandleRewardBasedVideoRewarded event received for 1 coins",
                                       "HandleRewardBasedVideoClosed event received"}));
    offer().dismissDial(engine.findObject("adsuccess"));
    EXPECT_FALSE(dialogShown("adsuccess"));
    // The second showing adds to the first: 1000 + 1000 = 2000. It also needs a video that the
    // offer requested by itself, as the test never asks for one.
    watchToTheEnd();
    EXPECT_EQ(best(), 2000);
}

TEST_F(RewardedVideoTest, AcceptingWhileLoadingShowsTheFailureDialogAndNeverShowsLater) {
    offer().UserOptToWatchAd();
    EXPECT_TRUE(dialogShown("adfail"));
    // Well past the 0.1 s fill, so the video is ready by now and could have appeared if the
    // earlier acceptance were still waiting for it.
    runFor(1.0f);
    EXPECT_TRUE(video().isLoaded());
    EXPECT_FALSE(presenter().fullScreenShowing());
    EXPECT_EQ(best(), 0);
}

TEST_F(RewardedVideoTest, AVideoSkippedBeforeItsEndPaysNothingAndRequestsTheNext) {
    loaded();
    offer().UserOptToWatchAd();
    skipWhenAllowed();
    EXPECT_FALSE(presenter().fullScreenShowing());
    EXPECT_TRUE(logs.contains("HandleRewardBasedVideoClosed event received"));
    EXPECT_FALSE(logs.contains("HandleRewardBasedVideoRewarded"));
    EXPECT_EQ(best(), 0);
    // The skipped video is used up, so this passes only if closing it led to a new request.
    loaded();
}

TEST_F(RewardedVideoTest, RepeatedAndLateRewardsPayOnce) {
    watchToTheEnd();
    ASSERT_EQ(best(), 1000);
    // The network repeats the same showing's reward.
    const ads::Reward again{1.0, "coins", 1};
    // The repeat comes by both routes, through the event and by a direct call to the handler, and
    // neither may add to the 1000 already paid.
    video().OnAdRewarded.raise(again);
    offer().HandleRewardBasedVideoRewarded(again);
    EXPECT_EQ(best(), 1000);
    // A report after the offer's scene has gone reaches nothing.
    engine.loadScene("elsewhere");
    step();
    // The last number is 99 instead of the 1 used before, so this report is not a repeat; the
    // score stays at 1000 because nobody is listening any more.
    video().OnAdRewarded.raise(ads::Reward{1.0, "coins", 99});
    video().OnAdClosed.raise();
    EXPECT_EQ(best(), 1000);
    EXPECT_EQ(video().OnAdRewarded.subscriberCount(), 0u);
}

class VideoAdServiceTest : public ads_test::AdsFixture {
  protected:
    ads::VideoAdService& service() { return ads::VideoAdService::instance(); }
    bool ready(const char* placement) {
        return runner.runUntil([&] { return service().isReady(placement); }, 120);
    }
    std::vector<ads::ShowResult> results;
    // The callback appends to the fixture's list, so a result reported twice would show up as an
    // extra entry.
    ads::ShowOptions recording() {
        return {[this](ads::ShowResult r) { results.push_back(r); }};
    }
};

TEST_F(VideoAdServiceTest, ResultsAreFailedSkippedOrFinishedExactlyOncePerShow) {
    service().show(ads::VideoAdService::kRewardedPlacement, recording());
    EXPECT_TRUE(results.empty()) << "never inside show";
    step();
    ASSERT_THAT(results, testing::ElementsAre(ads::ShowResult::Failed)) << "not initialised";

    service().initialize("corvane");
    ASSERT_TRUE(ready(ads::VideoAdService::kRewardedPlacement));
    service().show(ads::VideoAdService::kRewardedPlacement, recording());
    skipWhenAllowed();
    ASSERT_TRUE(ready(ads::VideoAdService::kRewardedPlacement));
    service().show(ads::VideoAdService::kRewardedPlacement, recording());
    // This show is refused while the one before it is still running, so its Failed comes ahead of
    // that one's Finished in the list below.
    service().show(ads::VideoAdService::kRewardedPlacement, recording());  // one is up already
    ASSERT_TRUE(runner.runUntil([&] { return !presenter().fullScreenShowing(); }, 1200));
    step();
    EXPECT_THAT(results, testing::ElementsAre(ads::ShowResult::Failed, ads::ShowResult::Skipped,
                                              ads::ShowResult::Failed, ads::ShowResult::Finished));
    EXPECT_FALSE(service().isReady("no such placement"));
}

TEST_F(VideoAdServiceTest, AdsOffFillNothing) {
    ads::AdSettings off;
    off.enabled = false;
    ads::network().configure(off);
    service().initialize("corvane");
    ads::InterstitialAd interstitial("unit");
    interstitial.loadAd(ads::AdRequest::Builder().build());
    std::string failure;
    // Subscribed before the request, so the failure message cannot be missed.
    auto token = ads::RewardBasedVideoAd::Instance().OnAdFailedToLoad.subscribe(
        [&](const std::string& message) { failure = message; });
    ads::RewardBasedVideoAd::Instance().loadAd(ads::AdRequest::Builder().build(), "unit");
    // Far longer than the 0.1 s a fill would take, so an ad that is still absent was not merely
    // late.
    runFor(2.0f);
    EXPECT_FALSE(interstitial.isLoaded());
    EXPECT_FALSE(service().isReady(ads::VideoAdService::kRewardedPlacement));
    EXPECT_FALSE(ads::RewardBasedVideoAd::Instance().isLoaded());
    EXPECT_EQ(failure, "Ads are off");
    // The handler writes to a local string and the video object is shared beyond this test, so the
    // subscription has to end before the string does.
    ads::RewardBasedVideoAd::Instance().OnAdFailedToLoad.unsubscribe(token);
}

}  // namespace
