// The game's ads: house creatives made from its content, and the options that
// choose where ads come from.

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ad_start.h"
#include "app/autopilot_run.h"
#include "app/command_line.h"
#include "app_fixture.h"
#include "content/content.h"
#include "content/house_ad_creatives.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/settings/vx_player_cars.h"
#include "platform/ads.h"
#include "platform/engine/ui.h"

namespace app_test {
namespace {

// The maker takes a format and a pick from 0 up to, but not including, 1 that selects among the
// creatives: 0 gives the first car and 0.999 a game mode.
TEST_F(GameFixture, HouseCreativesAdvertiseTheCatalogsCarsAndTheModesInEveryFormat) {
    const auto maker = content::houseCreativeMaker();
    const auto& first = gameplay::VX_PlayerCars::Instance().cars.front().playerCar.name();
    const struct {
        ads::AdFormat format;
        int width, height;
    } formats[] = {{ads::AdFormat::Banner, 320, 50},
                   {ads::AdFormat::Interstitial, 480, 270},
                   {ads::AdFormat::RewardedVideo, 480, 270}};
    for (const auto& f : formats) {
        // Samples the start, the middle and the end of the range, so both kinds of creative are
        // built at each size.
        for (float pick : {0.0f, 0.5f, 0.999f}) {
            const auto creative = maker(f.format, pick);
            ASSERT_TRUE(creative && creative->image);
            EXPECT_EQ(creative->image->width(), f.width);
            EXPECT_EQ(creative->image->height(), f.height);
            EXPECT_FALSE(creative->headline.empty());
            EXPECT_FALSE(creative->caption.empty());
        }
    }
    // The headline swaps the first three characters of the car's name for "The "; a name "abcdef"
    // would become "The def".
    EXPECT_EQ(maker(ads::AdFormat::Banner, 0.0f)->headline, "The " + first.substr(3));
    EXPECT_THAT(maker(ads::AdFormat::Banner, 0.999f)->headline, testing::HasSubstr("Bomb"));

    // The rewarded clip moves: its frames differ as it plays.
    const auto clip = maker(ads::AdFormat::RewardedVideo, 0.0f);
    ASSERT_TRUE(clip->video);
    EXPECT_EQ(clip->durationSeconds, 6.0);
    // A copy, since present draws into the same image.
    const auto before = clip->image->rgba();
    clip->video->present(3.0, *clip->image);
    EXPECT_NE(clip->image->rgba(), before);
}

TEST_F(GameFixture, TheGameOverInterstitialCoversTheBoardAndKeepsItsKeysUntilClosed) {
    app::runAutopilot(engine, 1500);
    auto& presenter = ads::network().presenter();
    ASSERT_TRUE(presenter.fullScreenShowing()) << "loaded during the run, shown at its end";
    // A restart brings a new handler, so comparing this pointer tells whether one took place. It
    // is only compared, not dereferenced.
    auto* before = gameplay::VX_GamePlayHandler::Instance();
    tap(engine::Key::R);
    EXPECT_EQ(gameplay::VX_GamePlayHandler::Instance(), before) << "no restart behind the ad";
    // As with the interstitial in the ad client's tests, the ad is closed only after 2.1 seconds.
    runFor(2.1f);
    tap(engine::Key::Escape);
    EXPECT_FALSE(presenter.fullScreenShowing());
    // On the board itself Escape leads to the main menu, so one key press must not serve both the
    // ad and the board.
    EXPECT_EQ(engine.activeScene().buildIndex(), content::kHighwayDayScene)
        << "the Escape that closed the ad does not leave the board";
    tap(engine::Key::R);
    // The scene changes only after the fade, so the new handler is looked for a little later than
    // that.
    runFor(app::kSceneSwitchFadeSeconds + 0.1f);
    EXPECT_NE(gameplay::VX_GamePlayHandler::Instance(), before) << "restarted";
}

// Compares screen rectangles. The objects are picked by name, so anything new on the board takes
// part only if its name ends in " Line" or " Button".
TEST_F(GameFixture, TheBoardsVideoOfferCoversNoLineNorButtonOfTheBoard) {
    app::runAutopilot(engine, 1500);
    runFor(6.0f);  // the lines slide in
    engine::SceneObject* results = engine.findObject("Results Canvas");
    ASSERT_NE(results, nullptr);
    std::optional<engine::UiRect> offer;
    std::vector<std::pair<std::string, engine::UiRect>> others;
    for (const auto* rect : results->getComponentsInChildren<engine::RectTransform>()) {
        const std::string& name = rect->sceneObject().name();
        const bool line = name.ends_with(" Line");
        // The offer's own name also ends in " Button"; without the exclusion it would be compared
        // with itself.
        const bool button = name.ends_with(" Button") && name != "Offer Button";
        if (name != "Offer Button" && !line && !button && name != "Keys")
            continue;
        const auto on = rect->screenRect();
        ASSERT_TRUE(on) << name << " is on the board";
        if (name == "Offer Button")
            offer = on;
        else
            others.emplace_back(name, *on);
    }
    ASSERT_TRUE(offer);
    // Guards against a check of nothing: if objects were renamed, the loop below could pass with
    // an empty list.
    ASSERT_GE(others.size(), 12u) << "the lines, the buttons and the keys hint";
    for (const auto& [name, rect] : others) {
        // Two upright rectangles are apart when one ends before the other begins on either axis.
        // Touching edges count as apart: an offer from y 100 to 140 does not cover a line from 140
        // to 160.
        const bool apart = offer->max.y <= rect.min.y || rect.max.y <= offer->min.y ||
                           offer->max.x <= rect.min.x || rect.max.x <= offer->min.x;
        EXPECT_TRUE(apart) << "the offer (" << offer->min.y << ".." << offer->max.y << ") covers "
                           << name << " (" << rect.min.y << ".." << rect.max.y << ")";
    }
}

TEST_F(GameFixture, TheBoardsVideoOfferDialogTakesTheKeysWhileOpen) {
    app::runAutopilot(engine, 250);
    runFor(2.1f);
    tap(engine::Key::Escape);  // closes the game over's interstitial
    ASSERT_FALSE(ads::network().presenter().fullScreenShowing());
    auto* before = gameplay::VX_GamePlayHandler::Instance();
    // Gives a readable name even when nothing is selected, so that a failed comparison says so.
    auto focused = [] {
        const engine::Selectable* widget = engine::ui().selected();
        return widget ? widget->sceneObject().name() : std::string("(nothing)");
    };
    tap(engine::Key::DownArrow);
    EXPECT_EQ(focused(), "Restart Button") << "the keys start on the board's first choice";
    tap(engine::Key::UpArrow);
    // An ASSERT, because the Return that follows acts on whatever has the focus; on the Restart
    // Button it would restart the run.
    ASSERT_EQ(focused(), "Offer Button");
    tap(engine::Key::Return);
    // Looked up by path below the canvas. The pointer is checked for null before its object is
    // asked whether it is active.
    engine::Transform* info =
        engine.findObject("Results Canvas")->transform().find("Rewarded Offer/Rewarded Info");
    ASSERT_TRUE(info && info->sceneObject().activeInHierarchy())
        << "Enter opened the offer, it did not restart";
    EXPECT_EQ(focused(), "Watch") << "the focus moves into the dialog";
    tap(engine::Key::RightArrow);
    EXPECT_EQ(focused(), "Not Now");
    tap(engine::Key::DownArrow);
    EXPECT_EQ(focused(), "Not Now") << "the board behind the dialog is out of reach";
    tap(engine::Key::Escape);
    EXPECT_FALSE(info->sceneObject().activeInHierarchy()) << "Escape closes the dialog";
    // A scene switch set off by that Escape would show only after the fade, so checking at once
    // would prove nothing.
    runFor(app::kSceneSwitchFadeSeconds + 0.1f);
    EXPECT_EQ(gameplay::VX_GamePlayHandler::Instance(), before)
        << "and only the dialog: the board stays";
    // The same key again, now with no dialog to take it, has to reach the board.
    tap(engine::Key::Escape);
    runFor(app::kSceneSwitchFadeSeconds + 0.1f);
    EXPECT_EQ(engine.activeScene().buildIndex(), content::kMainMenuScene)
        << "with the dialog closed the board's Escape goes to the menu";
}

TEST_F(GameFixture, TheCommandLineWinsOverTheAdSettingsRecord) {
    // The starting values are checked first, so that the changes below can only come from the
    // options.
    EXPECT_TRUE(ads::network().settings().enabled) << "the record's default";
    EXPECT_TRUE(ads::network().settings().serverUrl.empty());
    app::Options options;
    options.ads = false;
    options.adServer = "http://127.0.0.1:9/vast";
    app::configureAds(options);
    EXPECT_FALSE(ads::network().settings().enabled);
    EXPECT_EQ(ads::network().settings().serverUrl, "http://127.0.0.1:9/vast");
}

}  // namespace
}  // namespace app_test
