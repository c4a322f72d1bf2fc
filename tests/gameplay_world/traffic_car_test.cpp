// One traffic car: its trigger volume, speed from the car ahead, lights,
// lane changes, crash protection and the speed drawn at each placement.

#include <gtest/gtest.h>

#include "gameplay/settings/game_layers.h"
#include "gameplay_world/world_fixture.h"

namespace world_test {
namespace {

using Signals = gameplay::VX_TrafficCar::SignalsOn;
using Lines = gameplay::VX_TrafficCar::ChangingLines;

class TrafficCar : public WorldFixture {
  protected:
    // One placed car of a pool on these lanes, with the run started.
    gameplay::VX_TrafficCar& placedCar(const std::vector<float>& laneXs, int lane, int mode = 0,
                                       int dayOrNight = 0, const BodyBox& box = {}) {
        gameplay::VX_GamePlayHandler& run = controller(mode);
        run.dayOrNight = static_cast<gameplay::VX_GamePlayHandler::DayOrNight>(dayOrNight);
        reference(0.0f);
        auto& traffic = pool(laneXs, {{&trafficTemplate("Car", box), 1}});
        // Lets the pool start up before the car is placed by hand, so its own setup doesn't undo
        // the placement below.
        step();
        gameplay::VX_TrafficCar& car = *traffic.pool().front();
        car.sceneObject().setActive(true);
        car.currentLine = lane;
        car.transform().setPosition({laneXs[static_cast<std::size_t>(lane)], 0.0f, 0.0f});
        // Sent last, once lane and position are set. It begins a new placement: the top speed is
        // drawn again, the distance returns to 50 and a crash is cleared.
        car.sceneObject().sendMessage("OnReAligned");
        return car;
    }
    // Adds up the intensities on one side, chosen by the sign of the light's local x; a light at
    // exactly 0 counts as right. Each side has two signals of intensity 1, so 2.0 means both are
    // fully lit.
    static float lit(const std::vector<engine::Ref<engine::Light>>& lights, bool left) {
        float sum = 0.0f;
        for (const auto& light : lights) {
            if ((light->transform().localPosition().x < 0.0f) == left)
                sum += light->intensity();
        }
        return sum;
    }
};

TEST_F(TrafficCar, BuildsItsTriggerVolumeFromTheBodyBox) {
    gameplay::VX_TrafficCar& car =
        placedCar({0.0f}, 0, 0, 0, {{2.0f, 1.4f, 4.0f}, {0.0f, 0.8f, 0.5f}});
    ASSERT_TRUE(car.triggerCollider);
    const engine::BoxCollider& volume = *car.triggerCollider;
    EXPECT_TRUE(volume.isTrigger());
    EXPECT_EQ(volume.sceneObject().name(), "TriggerVolume");
    // For this body of 2 x 1.4 x 4 m the volume is one and a half times as wide, equally high and
    // four times as long.
    EXPECT_EQ(volume.size(), engine::Vec3(3.0f, 1.4f, 16.0f));
    EXPECT_EQ(volume.center(), engine::Vec3(0.0f, 0.0f, 6.5f));
    // Its object sits at the body box's middle (z 0.5), the box's middle a
    // further 6.5 ahead of that: from 1 m behind the car's origin to 15 m
    // ahead, three body lengths past the front.
    EXPECT_NEAR(volume.transform().position().z, 0.5f, 1e-5f);
    // The bounds are in world space and the car stands at z = 0: the middle lies at 0.5 + 6.5 = 7,
    // and half the length is 8.
    const engine::Bounds box = volume.bounds();
    EXPECT_NEAR(box.min().z, -1.0f, 1e-4f);
    EXPECT_NEAR(box.max().z, 15.0f, 1e-4f);
    EXPECT_NEAR(box.center.y, 0.8f, 1e-5f) << "at the body's middle height";
    // The volume and the car use separate layers, so the area watched ahead isn't taken for a
    // car's body.
    EXPECT_EQ(volume.sceneObject().layer(), *gameplay::gameLayerIndex("TrafficCarVolume"));
    EXPECT_EQ(car.sceneObject().layer(), *gameplay::gameLayerIndex("TrafficCar"));
    EXPECT_NE(car.transform().find("Engine Sound"), nullptr);
}

TEST_F(TrafficCar, TargetsASpeedFromTheDistanceToTheCarAheadAndShowsBrakeLights) {
    struct Case {
        float distance;
        float share;  // of maximumSpeed
        bool braking;
    };
    // The shares fit (distance - 10) / 50, held between 0 and 1: 35 gives 25 / 50 = 0.5 and 50
    // gives 40 / 50 = 0.8, while 5 and 70 fall outside and are cut off. The brake lights go out
    // somewhere between 35 and 50.
    const Case cases[] = {{10.0f, 0.0f, true},
                          {5.0f, 0.0f, true},
                          {35.0f, 0.5f, true},
                          {50.0f, 0.8f, false},
                          {70.0f, 1.0f, false}};
    gameplay::VX_TrafficCar& car = placedCar({0.0f}, 0);
    for (const Case& c : cases) {
        // Written by hand before every step; nothing stands in the volume that could replace it.
        car.distance = c.distance;
        step();
        EXPECT_NEAR(car.desiredSpeed(), c.share * car.maximumSpeed, 1e-4f) << c.distance;
        EXPECT_EQ(car.brakingOn(), c.braking) << c.distance;
    }
}

TEST_F(TrafficCar, SlowsForATrafficBodyInsideItsVolume) {
    gameplay::VX_TrafficCar& car = placedCar({0.0f}, 0);
    car.maximumSpeed = 0.0f;  // stands still, so the distance stays 10
    engine::SceneObject& ahead = make("Ahead");
    ahead.setLayer(*gameplay::gameLayerIndex("TrafficCar"));
    ahead.transform().setPosition({0.0f, 0.0f, 10.0f});
    ahead.addComponent<engine::BoxCollider>().setSize({2.0f, 1.4f, 4.0f});
    step(3);
    // The distance runs from origin to origin. The other body's rear face is at z = 8, so a gap
    // measured between the bodies would be less than 10.
    EXPECT_NEAR(car.distance, 10.0f, 1e-3f);
    EXPECT_TRUE(car.brakingOn());
    car.sceneObject().sendMessage("SpeedUp");
    // Checked without another step, because the body is still inside the volume and could set the
    // distance again.
    EXPECT_EQ(car.distance, 50.0f);
}

TEST_F(TrafficCar, CruisesAtEightTenthsOnAFreeRoadWithBrakeLightsByDayAndNight) {
    for (int dayOrNight : {0, 1, 2, 3}) {
        freshScene();
        gameplay::VX_TrafficCar& car = placedCar({0.0f}, 0, 0, dayOrNight);
        runFor(3.0f);
        EXPECT_NEAR(car.transform().forward().z, 1.0f, 1e-5f);
        // A free road leaves the distance at the 50 set on placement, which gives a share of (50 -
        // 10) / 50 = 0.8, not full speed.
        EXPECT_NEAR(car.desiredSpeed(), 0.8f * car.maximumSpeed, 1e-4f);
        EXPECT_GT(car.getComponent<engine::Rigidbody>()->velocity().z, 0.5f * car.maximumSpeed);
        const bool dark = dayOrNight == 1 || dayOrNight == 2;
        // The car isn't braking here: in the two dark settings these lamps glow at 0.3 as tail
        // lights, otherwise they are off.
        EXPECT_NEAR(car.brakeLights.front()->intensity(), dark ? 0.3f : 0.0f, 1e-3f);
        EXPECT_NEAR(car.headLights.front()->intensity(), dark ? 0.5f : 0.0f, 1e-3f);
    }
}

TEST_F(TrafficCar, ChangesLeftWithItsLeftSignalsUntilWithinHalfAMetreOfTheLane) {
    gameplay::VX_TrafficCar& car = placedCar({-3.6f, 0.0f, 3.6f}, 1);
    car.changingLines = Lines::Left;
    bool blinked = false;
    bool darkPhase = false;
    int frames = 0;
    // The frame limit, 20 s of game time, turns a lane change that never finishes into failed
    // checks below instead of an endless loop.
    while (car.changingLines == Lines::Left && frames < 1000) {
        step();
        ++frames;
        EXPECT_EQ(lit(car.signalLights, false), 0.0f) << "right signals stay dark";
        if (car.changingLines == Lines::Left) {
            // The change ends at -3.6 + 0.5 = -3.1. The extra 0.2 m is a margin for the frame in
            // which that line is crossed.
            EXPECT_GT(car.transform().position().x, -3.1f - 0.2f);
            blinked = blinked || lit(car.signalLights, true) == 2.0f;
            // Darkness counts only after a first flash; otherwise the unlit moment before the
            // signals start would pass as blinking.
            darkPhase = darkPhase || (blinked && lit(car.signalLights, true) == 0.0f);
        }
    }
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(darkPhase) << "blinking, not steady";
    EXPECT_EQ(car.currentLine, 0);
    EXPECT_LE(car.transform().position().x, -3.1f);
    EXPECT_EQ(car.signalsOn(), Signals::Off);
    // The signal state is cleared at once, but the lamps themselves are checked one step later.
    step();
    EXPECT_EQ(lit(car.signalLights, true), 0.0f);
}

TEST_F(TrafficCar, DropsLaneChangesAtTheEdgesAndMakesNoneInTwoWayMode) {
    struct Case {
        int mode;
        int lane;
        Lines request;
        bool dropped;  // else it stays pending
    };
    // The one-way rows ask for a lane beyond the outermost one. The two-way rows start in the
    // middle lane, with room on both sides, so only the mode can be holding the car back.
    const Case cases[] = {{0, 0, Lines::Left, true},
                          {0, 2, Lines::Right, true},
                          {1, 1, Lines::Left, false},
                          {1, 1, Lines::Right, false}};
    for (const Case& c : cases) {
        freshScene();
        gameplay::VX_TrafficCar& car = placedCar({-3.6f, 0.0f, 3.6f}, c.lane, c.mode);
        const float startX = car.transform().position().x;
        const engine::Quat facing = car.transform().rotation();
        car.changingLines = c.request;
        runFor(2.0f);
        EXPECT_EQ(car.changingLines, c.dropped ? Lines::Straight : c.request);
        EXPECT_EQ(car.signalsOn(), Signals::Off);
        EXPECT_EQ(lit(car.signalLights, true) + lit(car.signalLights, false), 0.0f);
        EXPECT_EQ(car.currentLine, c.lane);
        EXPECT_NEAR(car.transform().position().x, startX, 1e-4f);
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // 1 when the car's heading hasn't changed.
        EXPECT_NEAR(std::fabs(glm::dot(car.transform().rotation(), facing)), 1.0f, 1e-6f);
    }
}

TEST_F(TrafficCar, IgnoresContactsForHalfASecondAfterPlacementThenStopsWithHazards) {
    gameplay::VX_TrafficCar& car = placedCar({0.0f}, 0);
    runFor(0.4f);
    // The handler is called directly, so no second body is needed and the time since placement is
    // known: 0.4 s here, 0.52 s at the second call, on either side of the half second.
    car.onCollisionEnter({});
    EXPECT_FALSE(car.immobilized());
    runFor(0.12f);
    car.onCollisionEnter({});
    ASSERT_TRUE(car.immobilized());
    EXPECT_EQ(car.signalsOn(), Signals::All);
    // All four signals blink together: 0.5 s on, 0.5 s off.
    int onFrames = 0;
    for (int i = 0; i < 100; ++i) {
        step();
        const float left = lit(car.signalLights, true);
        EXPECT_EQ(left, lit(car.signalLights, false));
        onFrames += left == 2.0f ? 1 : 0;
    }
    // 100 frames are 2 s, two full cycles, so half of them are lit wherever in the cycle the count
    // began. The tolerance covers frames at the switch.
    EXPECT_NEAR(onFrames, 50, 2);
    runFor(8.0f);
    // The target speed fades out over time, which is why the check waits 8 s.
    EXPECT_LT(car.desiredSpeed(), 0.01f * car.maximumSpeed);
    // A pooled car is used again after a crash, so a new placement must return it to normal
    // driving.
    car.sceneObject().sendMessage("OnReAligned");
    EXPECT_FALSE(car.immobilized());
    EXPECT_EQ(car.signalsOn(), Signals::Off);
}

TEST_F(TrafficCar, DrawsEachPlacementsTopSpeedFromTheTemplateSpeedWithoutCompounding) {
    gameplay::VX_TrafficCar& car = placedCar({0.0f}, 0);
    const float base = car.baseMaximumSpeed();
    EXPECT_EQ(base, 20.0f);
    float highest = 0.0f;
    // Every draw must lie between 20 and 30. Drawing from the previous result instead of the base
    // would soon break that: 28 raised by a further 1.3 is already 36.4.
    for (int i = 0; i < 300; ++i) {
        car.sceneObject().sendMessage("OnReAligned");
        ASSERT_GE(car.maximumSpeed, base);
        ASSERT_LE(car.maximumSpeed, 1.5f * base);
        highest = std::max(highest, car.maximumSpeed);
        EXPECT_EQ(car.distance, 50.0f);
    }
    // Shows that the upper part of the range is reached, so a draw that always returned the base
    // would fail.
    EXPECT_GT(highest, 1.4f * base);
    EXPECT_EQ(car.baseMaximumSpeed(), base);
}

TEST_F(TrafficCar, SpinsEveryWheelByTheTargetSpeed) {
    gameplay::VX_TrafficCar& car = placedCar({0.0f}, 0);
    runFor(1.0f);
    const float before = car.wheelRotation();
    step();
    // The turn per frame is the target speed * 20 * 0.02 s: a target of 20 m/s adds 8. The body's
    // actual velocity, which may lag behind, isn't used.
    EXPECT_NEAR(car.wheelRotation() - before, car.desiredSpeed() * 20.0f * kFrame, 1e-3f);
}

}  // namespace
}  // namespace world_test
