// The day highway: the run it sets up, the player's steering at speed, the
// traffic and the chase camera.

#include <gtest/gtest.h>

#include <cmath>

#include "app_fixture.h"
#include "content/highway_layout.h"
#include "content/traffic_loop.h"
#include "content/traffic_mover.h"
#include "gameplay/run/ui_dashboard_display.h"
#include "gameplay/run/vx_player_handler.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "saved_state/keys.h"

namespace app_test {
namespace {

using engine::Key;

float heading(const engine::SceneObject& car) {
    const engine::Vec3 forward = car.transform().forward();
    return std::atan2(forward.x, forward.z);
}

class Highway : public GameFixture {
  protected:
    engine::SceneObject& car() { return *run().player(); }
    vehicle::VehicleController& controller() {
        return *car().getComponent<vehicle::VehicleController>();
    }
    content::TrafficLoop& traffic() { return *engine.findObjectOfType<content::TrafficLoop>(); }
    engine::SceneObject& camera() { return *engine.findObject("VX_CarCamera"); }
    // Parks every traffic car far away, for driving on an empty road.
    void clearTraffic() {
        for (const auto& mover : traffic().cars())
            mover->sceneObject().setActive(false);
    }
    void hold(Key key, float seconds) {
        input().simulateKey(key, true);
        runFor(seconds);
        input().simulateKey(key, false);
    }
};

TEST_F(Highway, TheRunStartsInTheThirdLaneWithTheCameraBehindAndTrafficInTheLanes) {
    startHighwayRun();
    const engine::Vec3 position = car().transform().position();
    EXPECT_NEAR(position.x, content::kSpawnX, 0.3f);
    EXPECT_GT(controller().speed, 40.0f) << "a rolling start";
    EXPECT_NE(camera().getComponent<engine::AudioListener>(), nullptr);
    const engine::Vec3 behind = camera().transform().position() - position;
    EXPECT_LT(behind.z, -4.0f);
    EXPECT_GT(behind.y, 1.0f);
    EXPECT_GT(glm::dot(camera().transform().forward(), engine::Vec3(0, 0, 1)), 0.9f);

    ASSERT_EQ(traffic().cars().size(), static_cast<std::size_t>(traffic().carCount));
    for (const auto& mover : traffic().cars()) {
        const float x = mover->transform().position().x;
        EXPECT_TRUE(std::any_of(content::kLaneX.begin(), content::kLaneX.end(), [&](float lane) {
            return std::fabs(lane - x) < 0.01f;
        })) << x;
        EXPECT_EQ(mover->direction, 1.0f) << "one-way traffic";
    }
    auto* bomb = engine.activeScene().find("Bomb Health", true);
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(bomb->activeSelf()) << "the bomb's health shows in the bomb mode only";
}

TEST_F(Highway, KeyboardLaneChangesAtSpeedEndStraightWithoutWeaving) {
    startHighwayRun();
    clearTraffic();
    input().simulateKey(Key::UpArrow, true);
    ASSERT_TRUE(runner.runUntil([&] { return controller().speed > 150.0f; }, 1500));
    for (Key key : {Key::LeftArrow, Key::RightArrow}) {
        const float startX = car().transform().position().x;
        hold(key, 0.5f);
        float lastSideways = 0.0f;
        int reversals = 0;
        for (int i = 0; i < 75; ++i) {
            step();
            const float sideways = controller().rigidbody()->velocity().x;
            if (std::fabs(sideways) > 0.1f && std::fabs(lastSideways) > 0.1f &&
                (sideways > 0.0f) != (lastSideways > 0.0f))
                ++reversals;
            if (std::fabs(sideways) > 0.1f)
                lastSideways = sideways;
        }
        const float moved = car().transform().position().x - startX;
        EXPECT_GT(std::fabs(moved), 2.0f) << "about a lane";
        EXPECT_LT(std::fabs(moved), 5.5f);
        EXPECT_EQ(moved < 0.0f, key == Key::LeftArrow);
        EXPECT_LT(std::fabs(heading(car())), 0.01f) << "straight again after letting go";
        EXPECT_LT(std::fabs(controller().rigidbody()->velocity().x), 0.2f);
        EXPECT_LE(reversals, 1) << "no weaving";
        EXPECT_GT(controller().speed, 140.0f);
    }
}

TEST_F(Highway, TrafficKeepsItsLaneSpeedAndCarsLeftBehindReappearAhead) {
    startHighwayRun();
    content::TrafficMover& mover = *traffic().cars().front();
    const engine::Vec3 before = mover.transform().position();
    runFor(1.0f);
    const engine::Vec3 after = mover.transform().position();
    EXPECT_NEAR(after.z - before.z, mover.speed, mover.speed * 0.05f);
    EXPECT_NEAR(after.x, before.x, 0.01f);

    const float cameraZ = camera().transform().position().z;
    mover.transform().setPosition({after.x, 0.0f, cameraZ - 100.0f});
    step();
    EXPECT_GE(mover.transform().position().z,
              camera().transform().position().z + traffic().aheadMin);
}

TEST_F(Highway, TwoWayTrafficComesTowardsThePlayerOnTheLeft) {
    engine.prefs().setInt(std::string(saved_state::keys::kSelectedModeIndex), 1);
    startHighwayRun();
    for (const auto& mover : traffic().cars()) {
        const bool left = mover->transform().position().x < 0.0f;
        EXPECT_EQ(mover->direction, left ? -1.0f : 1.0f);
        EXPECT_EQ(mover->transform().forward().z < 0.0f, left);
    }
}

}  // namespace
}  // namespace app_test
