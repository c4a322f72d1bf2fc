/*
 * Covers how driving turns into score, combos, timers and the end of a run in the different modes.
 * Tests set the scripted car's speed and lane, let time pass and read the fields of the player's
 * scoring. Near misses come from traffic bodies placed beside the lane, whereas contacts are
 * handed straight to the scoring through touch(), without a real collision. The fixture counts
 * crash events for the whole test, so a run that ended twice would show.
 */
#include <gmock/gmock.h>

#include <map>

#include "effects/scenery/vx_viewport.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay_run/highway_test_scene.h"

using gameplay::VX_GamePlayHandler;
using run_test::HighwayTestScene;
using testing::ElementsAre;

namespace {

const gameplay::VX_CorvaneProperties& tuning() {
    return gameplay::VX_CorvaneProperties::Instance();
}
// Thresholds come from the settings and not from fixed numbers, so the checks at and around them
// still fit when the tuning changes.
float gainSpeed() {
    return static_cast<float>(tuning()._minimumSpeedForGainScore);
}
float highSpeed() {
    return static_cast<float>(tuning()._minimumSpeedForHighSpeed);
}
float crashSpeed() {
    return static_cast<float>(tuning()._minimumCollisionForGameOver);
}

class ScoringTest : public HighwayTestScene {
  protected:
    void race(int mode = 0) {
        load({.mode = mode});
        startRace();
    }
    // A contact with `other` at this relative speed, as the physics world reports it.
    void touch(engine::SceneObject& other, float relativeSpeed) {
        // Calls the handler directly, so the speed is exact and the other body can stand far away.
        // For an object without a rigidbody, such as the barrier, that field stays empty.
        engine::Collision contact;
        contact.collider = other.getComponent<engine::Collider>();
        contact.rigidbody = other.getComponent<engine::Rigidbody>();
        contact.relativeVelocity = engine::Vec3(0.0f, 0.0f, -relativeSpeed);
        scoring().onCollisionEnter(contact);
    }
    // Drives past one traffic car standing beside the lane; returns the near misses it gave.
    int passOne(float kmh, float side) {
        // The car drives at x = 0 and the traffic stands 12 m ahead, 2.2 m to the left for side -1
        // or to the right for 1. At 100 km/h, about 27.8 m/s, it is passed in under half a second.
        const float z = car().transform().position().z + 12.0f;
        placeTraffic({side * 2.2f, 0.7f, z});
        driver().kmh = kmh;
        const int before = scoring().nearMisses;
        // Three seconds also outlast the two-second combo window, so at such speeds the chain is
        // broken again on return.
        runFor(3.0f);
        return scoring().nearMisses - before;
    }
    int gameOvers() const { return crashed_; }

    void SetUp() override {
        // The event is static and outlives the fixture. The callback holds a pointer to this
        // object, so TearDown has to remove it, or a crash in a later test would call into a
        // destroyed fixture.
        token_ = VX_GamePlayHandler::OnPlayerCrashed.subscribe([this] { ++crashed_; });
    }
    void TearDown() override { VX_GamePlayHandler::OnPlayerCrashed.unsubscribe(token_); }

  private:
    int crashed_ = 0;
    engine::SubscriptionToken token_ = 0;
};

TEST_F(ScoringTest, ScoreGrowsAtTheThresholdButANearMissNeedsMore) {
    race();
    driver().kmh = gainSpeed() - 1.0f;
    runFor(1.0f);
    EXPECT_EQ(scoring().score, 0.0f);

    driver().kmh = gainSpeed();
    runFor(1.0f);
    // One second gives a twentieth of the speed in points, so 100 km/h would earn 5.
    EXPECT_NEAR(scoring().score, gainSpeed() * 0.05f, 0.1f);
    EXPECT_EQ(passOne(gainSpeed(), 1.0f), 0) << "at exactly the threshold a pass is no near miss";
    EXPECT_EQ(passOne(gainSpeed() + 1.0f, 1.0f), 1);
    // Distance is kept in kilometres and the car started at z = 0, so a thousandth of its z must
    // match.
    EXPECT_NEAR(scoring().distance, 0.001f * car().transform().position().z, 0.0005f);
}

TEST_F(ScoringTest, NearMissLabelShowsOnTheSideOfThePassWithItsPoints) {
    race();
    ASSERT_NE(scoring().nearMissLabel(), nullptr);
    EXPECT_FALSE(scoring().nearMissLabel()->activeSelf()) << "hidden until the first near miss";
    EXPECT_EQ(passOne(100.0f, -1.0f), 1);
    engine::SceneObject& label = *scoring().nearMissLabel();
    EXPECT_TRUE(label.activeSelf());
    EXPECT_TRUE(label.getComponent<effects::VX_Viewport>()->leftSide);
    EXPECT_EQ(label.getComponent<engine::Text>()->text, "+ 100");
    EXPECT_EQ(scoring().combo, 0) << "three seconds without a near miss break the chain";

    placeTraffic({2.2f, 0.7f, car().transform().position().z + 12.0f});
    // Stops at the near miss itself instead of waiting as passOne does, because the label and the
    // half-second sound are checked while still fresh.
    runner.runUntil([&] { return scoring().nearMisses == 2; }, 200);
    EXPECT_FALSE(label.getComponent<effects::VX_Viewport>()->leftSide);
    auto* sound = engine.findObject(tuning().nearMissAudioClip.name());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(&sound->transform().parent()->sceneObject(), &car());
    EXPECT_TRUE(sound->getComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(ScoringTest, ComboChainsGivePointsByTheComboTable) {
    race();
    const float start = car().transform().position().z + 10.0f;
    // The cars stand 8 m apart and at 100 km/h one is passed about every 0.29 seconds, well inside
    // the two-second window, so the chain never breaks.
    for (int i = 0; i < 30; ++i)
        placeTraffic({-2.2f, 0.7f, start + 8.0f * static_cast<float>(i)});
    driver().kmh = 100.0f;
    std::map<int, std::string> texts;
    // The time limit ends the loop even if a near miss is not counted.
    while (scoring().nearMisses < 30 && engine.clock().time() < 60.0) {
        const int seen = scoring().combo;
        step();
        if (scoring().combo != seen && scoring().combo > 0) {
            // The text is taken in the very step that raises the combo, before the next near miss
            // replaces it.
            texts[scoring().combo] = scoring().nearMissLabel()->getComponent<engine::Text>()->text;
        }
    }
    // From combo 2 on the points equal combo * 200 / 3, rounded: 2 gives 133, 4 gives 267 and 30
    // gives 2000. A single near miss gives 100.
    for (auto [combo, text] : std::map<int, std::string>{{1, "+ 100"},
                                                         {2, "+ 133"},
                                                         {3, "+ 200"},
                                                         {4, "+ 267"},
                                                         {10, "+ 667"},
                                                         {30, "+ 2000"}}) {
        EXPECT_EQ(texts[combo], text) << "combo " << combo;
    }
    EXPECT_EQ(scoring().maxCombo, 30);
}

TEST_F(ScoringTest, AChainBreaksTwoSecondsAfterItsLastNearMiss) {
    race();
    placeTraffic({2.2f, 0.7f, car().transform().position().z + 12.0f});
    driver().kmh = 100.0f;
    runner.runUntil([&] { return scoring().nearMisses == 1; }, 200);
    // 1.9 seconds stay inside the window and the next 0.12 lead to 2.02, just past it. The best
    // combo is kept when the chain breaks.
    runFor(1.9f);
    EXPECT_EQ(scoring().combo, 1);
    runFor(0.12f);
    EXPECT_EQ(scoring().combo, 0);
    EXPECT_EQ(scoring().maxCombo, 1);
}

TEST_F(ScoringTest, AnyContactBreaksTheComboAndOnlyFastTrafficContactsCrash) {
    race();
    scoring().combo = 3;
    engine::SceneObject& barrier = engine.createObject("Barrier");
    barrier.addComponent<engine::BoxCollider>();
    touch(barrier, 100.0f);
    EXPECT_EQ(scoring().combo, 0);
    EXPECT_FALSE(scoring().isGameOver()) << "only traffic ends a run";

    // Far down the road, so that the only contacts are those reported by touch().
    engine::SceneObject& traffic = placeTraffic({0.0f, 0.7f, 500.0f});
    touch(traffic, crashSpeed() - 0.01f);
    EXPECT_FALSE(scoring().isGameOver());
    // The threshold itself already crashes; 0.01 less does not.
    touch(traffic, crashSpeed());
    EXPECT_TRUE(scoring().isGameOver());
    EXPECT_TRUE(car().getComponent<engine::Rigidbody>()->isKinematic());
    // A second and harder hit after the end must not raise another crash event, not even once the
    // delay has run out.
    touch(traffic, 3.0f * crashSpeed());
    runFor(2.0f);
    EXPECT_EQ(gameOvers(), 1) << "one run ends once";
}

TEST_F(ScoringTest, HighSpeedAndOppositeDirectionTimeFollowTheirThresholds) {
    race(static_cast<int>(VX_GamePlayHandler::Mode::TwoWay));
    driver().kmh = highSpeed() * 0.5f;
    // The centre line itself counts as the opposite side, while x = 0.1 below does not.
    driver().x = 0.0f;
    runFor(1.0f);
    EXPECT_NEAR(scoring().opposideDirectionTotal, 1.0f, 0.05f) << "half the high speed is enough";
    EXPECT_EQ(scoring().highSpeedTotal, 0.0f);

    driver().x = 0.1f;
    runFor(0.5f);
    // Leaving the opposite side clears the current stretch, but the total keeps its second.
    EXPECT_EQ(scoring().opposideDirectionCurrent, 0.0f);
    driver().kmh = highSpeed();
    runFor(1.0f);
    EXPECT_NEAR(scoring().highSpeedCurrent, 1.0f, 0.05f);
    EXPECT_NEAR(scoring().opposideDirectionTotal, 1.0f, 0.05f);
}

TEST_F(ScoringTest, OppositeDirectionTimeNeedsTheTwoWayMode) {
    race();
    driver().kmh = highSpeed();
    // Lane and speed would both qualify in two-way mode, so only the mode can keep the time at
    // zero.
    driver().x = -2.0f;
    runFor(1.0f);
    EXPECT_EQ(scoring().opposideDirectionTotal, 0.0f);
    EXPECT_EQ(scoring().opposideDirectionCurrent, 0.0f);
}

TEST_F(ScoringTest, TimeAttackEndsAtZeroWithoutDelay) {
    race(static_cast<int>(VX_GamePlayHandler::Mode::TimeAttack));
    driver().kmh = 100.0f;
    // With frames of 0.02 seconds, 6000 of them allow 120 seconds of play.
    runner.runUntil([&] { return scoring().isGameOver(); }, 6000);
    EXPECT_EQ(scoring().timeLeft, 0.0f);
    EXPECT_EQ(gameOvers(), 1);
    step();
    EXPECT_TRUE(controller().gameoverCanvas->enabled()) << "results the next frame";
}

TEST_F(ScoringTest, BombArmsAboveEightyRegainsAndLosesHealthAndExplodes) {
    race(static_cast<int>(VX_GamePlayHandler::Mode::Bomb));
    driver().kmh = 80.0f;
    runFor(1.0f);
    EXPECT_FALSE(scoring().bombTriggered) << "slow driving costs nothing before the bomb is armed";
    EXPECT_EQ(scoring().bombHealth, 100.0f);

    // Arming needs more than 80: a second at exactly 80 did nothing, and one step at 81 is enough.
    driver().kmh = 81.0f;
    step();
    EXPECT_TRUE(scoring().bombTriggered);
    EXPECT_EQ(scoring().bombHealth, 100.0f);
    driver().kmh = 80.0f;
    // Once armed, 80 is too slow and costs 10 health a second, so five seconds take 100 down to
    // 50.
    runFor(5.0f);
    EXPECT_NEAR(scoring().bombHealth, 50.0f, 0.5f);
    driver().kmh = 120.0f;
    // Fast driving gives back 5 a second, half as quickly as it was lost, so two seconds lead to
    // 60.
    runFor(2.0f);
    EXPECT_NEAR(scoring().bombHealth, 60.0f, 0.5f);

    // The hit takes 25 health, from 60 to 35. In this mode it does so instead of ending the run.
    touch(placeTraffic({0.0f, 0.7f, 900.0f}), 50.0f);
    EXPECT_NEAR(scoring().bombHealth, 35.0f, 0.5f);
    EXPECT_FALSE(scoring().isGameOver()) << "a hit costs health, it does not end the run";

    driver().kmh = 0.0f;
    runner.runUntil([&] { return scoring().isGameOver(); }, 1000);
    EXPECT_EQ(scoring().bombHealth, 0.0f);
    EXPECT_NE(engine.findObject("VX_ExplosionEffect(Clone)"), nullptr);
    // Checks both sides of the two-second delay, at 1.9 and at 2.1 seconds.
    runFor(1.9f);
    EXPECT_FALSE(controller().gameoverCanvas->enabled());
    runFor(0.2f);
    EXPECT_TRUE(controller().gameoverCanvas->enabled())
        << "results two seconds after the explosion";
}

TEST_F(ScoringTest, HighBeamsAskTheTrafficAheadToChangeLanes) {
    struct LaneChanger : engine::Behaviour<LaneChanger> {
        // The message is matched by its text, so this string must equal the one the player's
        // scoring sends.
        LaneChanger() { onMessage("ChangeLines", &LaneChanger::changeLines); }
        void changeLines() { ++asked; }
        int asked = 0;
    };
    race();
    auto& ahead = placeTraffic({0.0f, 0.7f, car().transform().position().z + 40.0f})
                      .addComponent<LaneChanger>();
    step(3);
    EXPECT_EQ(ahead.asked, 0);
    car().getComponent<vehicle::VehicleController>()->highBeamHeadLightsOn = true;
    step(3);
    // A lower bound, because the request may be repeated while the lights stay on.
    EXPECT_GE(ahead.asked, 1);
}

}  // namespace
