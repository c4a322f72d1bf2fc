/*
 * Plays one run with nothing scripted except the throttle, so that driving, physics, scoring,
 * results and stored preferences are tested together. Traffic is placed before the countdown ends,
 * and the outcome is read from the labels and the preferences.
 */
#include <gtest/gtest.h>

#include "gameplay_run/highway_test_scene.h"
#include "saved_state/keys.h"

using run_test::HighwayTestScene;
namespace keys = saved_state::keys;

namespace {

// A whole run with real driving and the physics world's own contacts:
// countdown, a drive past traffic, a crash into a car ahead, the results.
TEST_F(HighwayTestScene, WholeRunFromCountdownToResultsCreditsMoneyAndStoresTheBest) {
    engine.prefs().setInt(std::string(keys::kCurrency), 100);
    load({.scriptedCar = false});
    step();
    auto& car = *this->car().getComponent<vehicle::VehicleController>();
    const float lane = this->car().transform().position().x;
    // The lane is at about x = 1.8, so the cars stand alternately near -0.6 and 4.2, every 25 m
    // from z = 60 to 185. All are behind the player before the blocker at 320.
    for (int i = 0; i < 6; ++i) {
        placeTraffic({lane + (i % 2 ? 2.4f : -2.4f), 0.75f, 60.0f + 25.0f * static_cast<float>(i)},
                     "Passed " + std::to_string(i));
    }
    placeTraffic({lane, 0.75f, 320.0f}, "Blocker");

    startRace();
    EXPECT_EQ(scoring().score, 0.0f) << "nothing scores during the countdown";
    car.gasInput = 1.0f;
    runner.runUntil([&] { return scoring().isGameOver(); }, 3000);
    ASSERT_TRUE(scoring().isGameOver()) << "the car reached the blocker";
    // Four of the six are enough, because a near miss needs a minimum speed and the car is still
    // accelerating at the first ones.
    EXPECT_GE(scoring().nearMisses, 4) << "passing the parked cars counts";
    EXPECT_GT(scoring().distance, 0.25f);
    EXPECT_GT(scoring().score, 0.0f);
    EXPECT_TRUE(this->car().getComponent<engine::Rigidbody>()->isKinematic());

    // The cast drops the fraction, as the stored best score does. It is taken once the run is
    // over, when the score no longer grows.
    const int best = static_cast<int>(scoring().score);
    runner.runUntil([&] { return controller().gameoverCanvas->enabled(); }, 100);
    const int money = std::stoi(resultText("Distance Money").text) +
                      std::stoi(resultText("Near Miss Money").text) +
                      std::stoi(resultText("Overspeed Money").text) +
                      std::stoi(resultText("Opposite Money").text);
    EXPECT_GT(money, 0);
    EXPECT_EQ(engine.prefs().getInt(std::string(keys::kCurrency)), 100 + money);
    EXPECT_EQ(engine.prefs().getInt(std::string(keys::kBestScore)), best);
    EXPECT_EQ(engine.prefs().getInt(std::string(keys::kTotalPlayedCount)), 1);
    // The total is the last line of the chain, so the others must slide in and count first.
    runFor(20.0f);
    EXPECT_EQ(resultText("Total Money").text, std::to_string(money)) << "the total counted up";
}

}  // namespace
