/*
 * Checks the banner, the interstitial and the facade that drives them, inside a headless engine
 * with six small scenes. Tests load a scene by index, call the facade as the game would, and read
 * the outcome from the components, the log and the presenter. Logs are cleared after loading where
 * exact lines or counts matter.
 */
#include <gmock/gmock.h>

#include "ads/ads_controller.h"
#include "ads/ads_fixture.h"
#include "gameplay/run/game_over_services.h"

using adverts::AdBanner;
using adverts::AdsController;
using adverts::Interstitial;

namespace {

class AdComponentsTest : public ads_test::AdsFixture {
  protected:
    // Scenes 0..5, each with the ad objects and a facade, as the game's are.
    AdComponentsTest() {
        for (int i = 0; i <= 5; ++i) {
            engine.addScene("scene " + std::to_string(i), [](engine::Scene&) {
                auto& e = engine::Engine::current();
                e.createObject("AdBanner").addComponent<AdBanner>().bannerViewID = "banner-unit";
                e.createObject("Interstitial").addComponent<Interstitial>().interstitialID =
                    "inter-unit";
                e.createObject("Ads").addComponent<AdsController>().videoAdGameId = "corvane";
            });
        }
    }
    void load(int index) {
        engine.loadScene(index);
        step(2);
    }
    AdsController& facade() { return *engine.findObjectOfType<AdsController>(); }
    AdBanner& banner() { return *engine.findObjectOfType<AdBanner>(); }
    Interstitial& interstitial() { return *engine.findObjectOfType<Interstitial>(); }
    // Runs frames until the interstitial has filled. The pointer is read anew on each check,
    // because showing can replace the ad object.
    bool loadedAhead() {
        return runner.runUntil([&] { return interstitial().interstitial->isLoaded(); }, 120);
    }
};

// Identity is compared as well as number: after two reloads the first banner and its view must be
// the ones still there, and the facade of the newly loaded scene must point at them.
TEST_F(AdComponentsTest, ReloadingTheMenuKeepsOneBannerAndOneInterstitialReachedByName) {
    load(0);
    AdBanner* first = &banner();
    const auto firstBannerView = first->bannerView;
    load(0);
    load(0);
    EXPECT_EQ(engine.findObjectsOfType<AdBanner>().size(), 1u);
    EXPECT_EQ(engine.findObjectsOfType<Interstitial>().size(), 1u);
    EXPECT_EQ(&banner(), first);
    EXPECT_EQ(banner().bannerView, firstBannerView);
    EXPECT_EQ(facade().banner.get(), first);
    EXPECT_EQ(facade().inter.get(), &interstitial());
    EXPECT_EQ(banner().bannerViewID, "banner-unit");  // not Android or iOS: the field's own id
}

TEST_F(AdComponentsTest, ShowingWhileStillLoadingLogsBothLinesShowsNothingAndRequestsAnew) {
    load(1);
    // Held weakly so that the test does not keep the ad alive itself; expired() then shows that
    // the component let go of it.
    std::weak_ptr<ads::InterstitialAd> pending = interstitial().interstitial;
    ASSERT_FALSE(pending.lock()->isLoaded());
    logs.clear();
    facade().showAdInter();
    EXPECT_THAT(logs.lines(),
                testing::ElementsAre("Showing Ad Interstitial", "Not Loaded AdInter"));
    EXPECT_FALSE(presenter().fullScreenShowing());
    EXPECT_TRUE(pending.expired()) << "replaced; its answer will find nothing";
    // Only a new request can make this true, since the pending ad is already gone.
    EXPECT_TRUE(loadedAhead());
}

TEST_F(AdComponentsTest, TwoShowsInARowShowAtMostOneAndTheSecondFindsTheFreshOneLoading) {
    load(1);
    ASSERT_TRUE(loadedAhead());
    logs.clear();
    facade().showAdInter();
    EXPECT_TRUE(presenter().fullScreenShowing());
    facade().showAdInter();
    // Both calls log the first line, but only the second meets an ad that is still loading, hence
    // two against one.
    EXPECT_EQ(logs.count("Showing Ad Interstitial"), 2u);
    EXPECT_EQ(logs.count("Not Loaded AdInter"), 1u);
    // Closed with its button, which comes after 2 s.
    step();
    EXPECT_FALSE(presenter().closeButton(screen()));
    runFor(2.0f);
    ASSERT_TRUE(presenter().closeButton(screen()));
    click(*presenter().closeButton(screen()));
    EXPECT_FALSE(presenter().fullScreenShowing());
}

TEST_F(AdComponentsTest, TheBannerRuleFollowsTheBuildIndex) {
    load(0);
    ASSERT_TRUE(runner.runUntil([&] { return banner().bannerView->isLoaded(); }, 120));
    EXPECT_FALSE(banner().bannerView->isVisible()) << "the menu hides it";
    EXPECT_TRUE(ads::VideoAdService::instance().isInitialized());
    const struct {
        int index;
        bool shownBefore;
        bool shownAfter;
    } cases[] = {{1, false, true}, {3, false, true}, {4, false, false},
                 {5, true, true},  {0, true, false}, {2, false, true}};
    // The banner is forced to a known state before each load, so that a scene which changes
    // nothing can be told from one that shows or hides. Scene 4 leaves a hidden banner hidden and
    // scene 5 a shown one shown, while scene 0 hides it and scenes 1, 2 and 3 show it.
    for (const auto& c : cases) {
        if (c.shownBefore)
            banner().ShowAdBanner();
        else
            banner().HideAdBanner();
        load(c.index);
        EXPECT_EQ(banner().bannerView->isVisible(), c.shownAfter) << "scene " << c.index;
    }
}

TEST_F(AdComponentsTest, FacadeToleratesMissingPartsAndTheRunFindsItByItsRole) {
    engine.addScene("bare", [](engine::Scene&) {
        engine::Engine::current().createObject("Ads").addComponent<AdsController>();
    });
    // The fixture added scenes 0 to 5, so the bare one is 6. Nothing is loaded before it, so no
    // banner or interstitial from another scene can be found.
    load(6);
    logs.clear();
    facade().ShowAdBanner();
    facade().HideAdBanner();
    facade().showAdInter();
    facade().ShowVideoAd();  // the service was never initialised: nothing ready
    facade().ShowPartnerAd();
    // Of the five calls only ShowVideoAd logs without its parts; the others must return silently.
    EXPECT_THAT(logs.lines(), testing::ElementsAre("ShowVideoAd"));
    EXPECT_FALSE(presenter().fullScreenShowing());
    EXPECT_EQ(engine.findObjectOfType<gameplay::InterstitialAds>(), &facade());
}

TEST_F(AdComponentsTest, AFullScreenAdHoldsInputBackFromTheGameAndLeavesTheTimeScaleAlone) {
    load(1);
    ASSERT_TRUE(loadedAhead());
    engine.clock().setTimeScale(0.0f);  // a game paused behind the ad
    facade().showAdInter();
    // Space stays down from here to the end of the test. It must read as up while the ad is
    // showing and as down again afterwards, with no second press.
    engine::input().simulateKey(engine::Key::Space, true);
    step();
    EXPECT_FALSE(engine::input().key(engine::Key::Space));
    EXPECT_EQ(engine::input().axis("Horizontal"), 0.0f);
    EXPECT_EQ(engine.clock().timeScale(), 0.0f);
    // Just past the 2 s after which the ad can be closed, so the Escape press that follows is
    // accepted.
    runFor(2.1f);  // real time runs the ad although game time stands still
    engine::input().simulateKey(engine::Key::Escape, true);
    step();
    engine::input().simulateKey(engine::Key::Escape, false);
    EXPECT_FALSE(presenter().fullScreenShowing());
    EXPECT_FALSE(engine::input().backKeyDown()) << "the key that closed the ad stays with it";
    step();
    EXPECT_TRUE(engine::input().key(engine::Key::Space));
    EXPECT_EQ(engine.clock().timeScale(), 0.0f);
}

}  // namespace
