/*
 * Checks what happens after a run ends: the numbers on the results board, their animation, and
 * what goes into the stored preferences. Tests start a race, stop the car, write totals straight
 * into the player's scoring and then either call DisplayResults themselves or end the run and step
 * until the results canvas is enabled. Stored values are read back through the preferences, so a
 * test sets its starting values there before the run ends. One case covers stereo view, which
 * takes a different path and skips the board.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <limits>

#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay_run/highway_test_scene.h"
#include "menus/motion/vx_button_sound.h"
#include "platform/engine/render.h"
#include "saved_state/keys.h"

using gameplay::VX_GamePlayHandler;
using menus::VX_ButtonSlideAnimation;
using menus::VX_CountAnimation;
using run_test::HighwayTestScene;
namespace keys = saved_state::keys;

namespace {

class ResultsTest : public HighwayTestScene {
  protected:
    int stored(std::string_view key) { return engine.prefs().getInt(std::string(key)); }
    // Overwrites what the run has gathered so far. Call it after startRace and with the car
    // stopped, or driving adds to the numbers before they are shown.
    void setTotals(float score, float km, int nearMisses, float highSpeed, float opposite) {
        auto& p = scoring();
        p.score = score;
        p.distance = km;
        p.nearMisses = nearMisses;
        p.highSpeedTotal = highSpeed;
        p.opposideDirectionTotal = opposite;
    }
    // Ends the run the way a crash does and steps until the results show.
    void crashAndWait() {
        scoring().OnGameOver(1.0f);
        runner.runUntil([&] { return controller().gameoverCanvas->enabled(); }, 100);
    }
    double arrivedFrom_ = 0.0;
};

TEST_F(ResultsTest, BoardShowsTotalsInTheirFormatsAndCreditsTheMoneyOnce) {
    load();
    startRace();
    // A standing car gains neither score nor distance, so the totals set below reach the board
    // unchanged.
    driver().kmh = 0.0f;
    engine.prefs().setInt(std::string(keys::kCurrency), 500);
    setTotals(999.99f, 5.557f, 3, 12.34f, 4.56f);
    auto& board = *engine.findObjectOfType<gameplay::VX_Scoreboard>();
    board.DisplayResults();

    // Money with the shipped multipliers, rounded down after a float product.
    const int d =
        static_cast<int>(std::floor(5.557f * static_cast<float>(board.totalDistanceMoneyMP())));
    const int n = 3 * board.totalNearMissMoneyMP();
    const int h =
        static_cast<int>(std::floor(12.34f * static_cast<float>(board.totalOverspeedMoneyMP())));
    const int o =
        static_cast<int>(std::floor(4.56f * static_cast<float>(board.totalOppositeDirectionMP())));
    EXPECT_EQ(resultText("Distance Money").text, std::to_string(d));
    EXPECT_EQ(resultText("Near Miss Money").text, std::to_string(n));
    EXPECT_EQ(resultText("Overspeed Money").text, std::to_string(h));
    EXPECT_EQ(resultText("Opposite Money").text, std::to_string(o));
    EXPECT_EQ(stored(keys::kCurrency), 500 + d + n + h + o) << "credited at once";

    // The counting labels took their numbers and now show "0" until they count.
    const auto counterOf = [&](const std::string& name) {
        return engine.findObject(name)->getComponent<VX_CountAnimation>();
    };
    EXPECT_EQ(resultText("Total Score").text, "0");
    EXPECT_EQ(counterOf("Total Score")->originalValue, 999.0f) << "the score is rounded down";
    // The counters hold the rounded display values: 5.557 becomes 5.56 with two decimals, while
    // 12.34 and 4.56 become 12.3 and 4.6 with one. The money above is worked out from the
    // unrounded totals.
    EXPECT_FLOAT_EQ(counterOf("Total Distance")->originalValue, 5.56f);
    EXPECT_FLOAT_EQ(counterOf("Total Overspeed")->originalValue, 12.3f);
    EXPECT_FLOAT_EQ(counterOf("Total Opposite")->originalValue, 4.6f);
    EXPECT_EQ(counterOf("Total Money")->originalValue, static_cast<float>(d + n + h + o));

    // Nothing remembers that the money was already paid, so a second call pays the same sum again.
    // Whoever ends a run has to call this once.
    board.DisplayResults();
    EXPECT_EQ(stored(keys::kCurrency), 500 + 2 * (d + n + h + o)) << "each call credits once";
}

TEST_F(ResultsTest, LinesSlideInOneAfterAnotherAndCountUpOnUnscaledTime) {
    load();
    startRace();
    driver().kmh = 0.0f;
    setTotals(700.0f, 2.0f, 1, 0.0f, 0.0f);
    crashAndWait();
    ASSERT_TRUE(controller().gameoverCanvas->enabled());
    // With the time scale at 0 only unscaled time moves on, so an animation that used scaled time
    // would stand still and fail the checks below.
    engine.clock().setTimeScale(0.0f);  // as the pause panel does at a game over
    arrivedFrom_ = engine.clock().unscaledTime();

    auto* first = engine.findObject("Total Score Line")->getComponent<VX_ButtonSlideAnimation>();
    auto* counter = engine.findObject("Total Score")->getComponent<VX_CountAnimation>();
    auto* second =
        engine.findObject("Total Distance Line")->getComponent<VX_ButtonSlideAnimation>();
    auto& secondRect = *second->getComponent<engine::RectTransform>();
    EXPECT_EQ(secondRect.anchoredPosition, glm::vec2(-1000.0f, 160.0f)) << "waits off screen";

    // 1000 units at 4000 a second: in place after a quarter of a second.
    runner.runUntil([&] { return counter->actNow; }, 100);
    // The tolerance of 0.03 leaves room for one frame of 0.02 seconds at either end.
    EXPECT_NEAR(engine.clock().unscaledTime() - arrivedFrom_, 0.25, 0.03);
    EXPECT_EQ(first->getComponent<engine::RectTransform>()->anchoredPosition,
              first->restingPosition());
    // At 350 a second a score of 700 takes two seconds. After one second it stands near 350, and
    // the margin of 10 covers one frame, which adds 7.
    runFor(1.0f);
    EXPECT_NEAR(std::stof(resultText("Total Score").text), 350.0f, 10.0f) << "350 a second";
    EXPECT_EQ(secondRect.anchoredPosition.x, -1000.0f) << "its predecessor is still counting";
    // This makes 2.1 seconds of counting, just past the end at 2.0, so the first line has finished
    // and released the second.
    runFor(1.1f);
    EXPECT_EQ(resultText("Total Score").text, "700");
    EXPECT_TRUE(first->endedAnimation) << "its counter ended it";
    // Longer than the quarter second a slide takes, so the second line has arrived.
    runFor(0.3f);
    EXPECT_EQ(secondRect.anchoredPosition, second->restingPosition());
    // Leaves time for all remaining lines to slide in and count in turn.
    runFor(10.0f);
    EXPECT_EQ(resultText("Total Distance").text, "2") << "a count ends on its value in F0";
    EXPECT_NE(resultText("Total Money").text, "0") << "the last line counted too";
}

TEST_F(ResultsTest, BestScoreIsStoredOnATieOrBetterAndThePlayedCountGrows) {
    // Scores are rounded down before they are compared: 500.7 ties with 500, 499.9 counts as 499
    // and leaves the best alone, and 812 replaces it.
    const struct {
        int storedBest;
        float score;
        int expectedBest;
    } cases[] = {{500, 500.7f, 500}, {500, 499.9f, 500}, {500, 812.0f, 812}};
    for (const auto& c : cases) {
        engine.prefs().setInt(std::string(keys::kBestScore), c.storedBest);
        load({.mode = 1});
        startRace();
        driver().kmh = 0.0f;
        // Read anew in each round, because the preferences survive the reload and the count keeps
        // growing through the loop.
        const int played = stored(keys::kTotalPlayedCount);
        scoring().score = c.score;
        crashAndWait();
        EXPECT_EQ(stored(keys::kBestScore), c.expectedBest) << c.score;
        EXPECT_EQ(stored(keys::kTotalPlayedCount), played + 1);
    }
}

TEST_F(ResultsTest, MoneyScoreAndCountStopAtTheLargestStoredNumberInsteadOfWrapping) {
    constexpr int kLargest = std::numeric_limits<std::int32_t>::max();
    // Only 5 below the limit, so the money of this run would overflow a 32-bit sum. The played
    // count already sits at the limit, where adding one would wrap.
    engine.prefs().setInt(std::string(keys::kCurrency), kLargest - 5);
    engine.prefs().setInt(std::string(keys::kTotalPlayedCount), kLargest);
    load();
    startRace();
    driver().kmh = 0.0f;
    // A score of 1e12 lies far outside int, and converting such a float directly is undefined in
    // C++, so it has to be limited before the conversion.
    setTotals(1e12f, 9.0f, 4, 30.0f, 0.0f);
    crashAndWait();
    EXPECT_EQ(stored(keys::kCurrency), kLargest);
    EXPECT_EQ(stored(keys::kBestScore), kLargest);
    EXPECT_EQ(stored(keys::kTotalPlayedCount), kLargest);
}

TEST_F(ResultsTest, StereoViewShowsTheDialogReloadsAndOnlyCountsTheRun) {
    engine.prefs().setInt(std::string(keys::kCurrency), 40);
    engine.prefs().setInt(std::string(keys::kBestScore), 10);
    load({.vr = true});
    startRace();
    driver().kmh = 0.0f;
    scoring().score = 5000.0f;
    // This reference watches the controller of the current scene; it turns empty when that
    // controller is destroyed, which shows the reload.
    engine::Ref<VX_GamePlayHandler> first(&controller());
    scoring().OnGameOver(1.0f);
    // Just past the one second handed to OnGameOver: the dialog is up, but the old scene still
    // runs. The reload follows within the next two seconds.
    runFor(1.1f);
    EXPECT_TRUE(engine.findObject("VR Game Over")) << "the dialog is shown";
    EXPECT_TRUE(logs.contains("Highway Test")) << "the scene's name goes to the log";
    EXPECT_FALSE(controller().gameoverCanvas->enabled());
    EXPECT_EQ(stored(keys::kTotalPlayedCount), 1);
    runFor(2.0f);
    EXPECT_FALSE(first) << "the scene was loaded again";
    // Money and best score keep their starting values although the score of 5000 beats the stored
    // 10; only the played count changed.
    EXPECT_EQ(stored(keys::kCurrency), 40);
    EXPECT_EQ(stored(keys::kBestScore), 10);
}

TEST_F(ResultsTest, CountOfZeroEndsAtOnceAndAButtonClickWithoutCameraIsSilent) {
    load();
    engine::SceneObject& label = engine.createObject("Zero");
    auto& text = label.addComponent<engine::Text>();
    text.text = "0";
    auto& counter = label.addComponent<VX_CountAnimation>();
    // GetNumber takes the target from the label's text, so it has to come before Count. With a
    // target of 0 a single step is enough to finish.
    counter.GetNumber();
    counter.Count();
    step();
    EXPECT_TRUE(counter.endedAnimation);
    EXPECT_EQ(text.text, "0");

    // Switching off the only camera leaves no main camera; the assertion makes sure of that before
    // the click is tried.
    engine.findObject("VX_CarCamera")->setActive(false);
    ASSERT_EQ(engine::Camera::main(), nullptr);
    menus::VX_ButtonSound sound;
    sound.onPointerClick(engine::PointerEvent{});
    // A played sound would appear as an object named after its clip, so finding none means the
    // click stayed silent.
    EXPECT_EQ(
        engine.findObject(gameplay::VX_CorvaneProperties::Instance().buttonClickAudioClip.name()),
        nullptr);
}

}  // namespace
