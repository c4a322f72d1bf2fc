// The traffic pool: built once by frequency, recycled strictly outside 15 m
// behind / 325 m ahead of the reference once the run has started, placed on
// a lane 150-299 m ahead, turned by mode, hidden when placed onto another car.

#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/world/vx_bounds_extension.h"
#include "gameplay_world/world_fixture.h"

namespace world_test {
namespace {

class TrafficPool : public WorldFixture {
  protected:
    // A started run with a pool of `copies` box cars on these lanes.
    gameplay::VX_TrafficPooling& startedPool(const std::vector<float>& laneXs, int copies,
                                             int mode = 0, const BodyBox& box = {}) {
        run_ = &controller(mode);
        camera_ = &reference(0.0f);
        auto& traffic = pool(laneXs, {{&trafficTemplate("Car", box), copies}});
        step();
        run_->gameStarted = true;
        return traffic;
    }
    void moveReference(float z) { camera_->transform().setPosition({0.0f, 2.0f, z}); }

    gameplay::VX_GamePlayHandler* run_ = nullptr;
    engine::SceneObject* camera_ = nullptr;
};

TEST_F(TrafficPool, IsBuiltOnceByFrequencyInTemplateOrderAndWaitsForTheStart) {
    controller();
    engine::SceneObject& camera = reference(0.0f);
    engine::SceneObject& a = trafficTemplate("A");
    engine::SceneObject& b = trafficTemplate("B");
    engine::SceneObject& none = trafficTemplate("None");
    auto& traffic = pool({0.0f}, {{&a, 3}, {&b, 2}, {&none, 0}});
    step();
    ASSERT_EQ(traffic.pool().size(), 5u);
    const char* names[] = {"A(Clone)", "A(Clone)", "A(Clone)", "B(Clone)", "B(Clone)"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(traffic.pool()[i]->sceneObject().name(), names[i]);
        EXPECT_FALSE(traffic.pool()[i]->sceneObject().activeSelf());
    }
    // However far the reference goes, nothing moves before the run starts.
    camera.transform().setPosition({0.0f, 2.0f, 10000.0f});
    step(10);
    for (const auto& car : traffic.pool()) {
        EXPECT_FALSE(car->sceneObject().activeSelf());
        EXPECT_EQ(car->transform().position().z, 0.0f);
    }
    EXPECT_EQ(gameplay::VX_TrafficPooling::Instance(), &traffic);
}

TEST_F(TrafficPool, RecyclesOnlyStrictlyBeyondFifteenBehindAndThreeHundredTwentyFiveAhead) {
    struct Case {
        float carZ;
        bool moved;
    };
    // The reference stands at 1000; a car is tested whether active or not.
    const Case cases[] = {{985.0f, false}, {984.99f, true}, {1325.0f, false}, {1325.01f, true}};
    auto& traffic = startedPool({0.0f}, 4);
    moveReference(1000.0f);
    for (std::size_t i = 0; i < 4; ++i)
        traffic.pool()[i]->transform().setPosition({0.0f, 0.0f, cases[i].carZ});
    step();
    for (std::size_t i = 0; i < 4; ++i) {
        const gameplay::VX_TrafficCar& car = *traffic.pool()[i];
        EXPECT_EQ(car.transform().position().z != cases[i].carZ, cases[i].moved) << cases[i].carZ;
        EXPECT_EQ(car.sceneObject().activeSelf(), cases[i].moved) << cases[i].carZ;
    }
}

TEST_F(TrafficPool, PlacesOnALaneMarkerAWholeNumberOf150To299AheadAtTheCarsHeight) {
    const std::vector<float> laneXs = {-5.4f, -1.8f, 1.8f, 5.4f};
    // Tiny bodies, so that no placement is ever hidden.
    auto& traffic = startedPool(laneXs, 1, 0, {{0.1f, 0.1f, 0.1f}, {0.0f, 0.3f, 0.0f}});
    gameplay::VX_TrafficCar& car = *traffic.pool().front();
    car.transform().setPosition({0.0f, 0.35f, -100.0f});
    std::vector<int> lanesSeen(laneXs.size(), 0);
    int nearest = 1000;
    int farthest = 0;
    for (int i = 0; i < 400; ++i) {
        const float refZ = 20.0f * static_cast<float>(i);
        moveReference(refZ);
        traffic.ReAlignTraffic(car);
        const engine::Vec3 at = car.transform().position();
        const float ahead = at.z - refZ;
        ASSERT_EQ(ahead, std::round(ahead));
        nearest = std::min(nearest, static_cast<int>(ahead));
        farthest = std::max(farthest, static_cast<int>(ahead));
        ASSERT_EQ(at.y, 0.35f);
        ASSERT_GE(car.currentLine, 0);
        ASSERT_LT(car.currentLine, 4);
        ASSERT_EQ(at.x, laneXs[static_cast<std::size_t>(car.currentLine)]);
        ++lanesSeen[static_cast<std::size_t>(car.currentLine)];
        ASSERT_TRUE(car.sceneObject().activeSelf());
    }
    EXPECT_EQ(nearest, 150);
    EXPECT_EQ(farthest, 299);
    for (int seen : lanesSeen)
        EXPECT_GT(seen, 50);
}

TEST_F(TrafficPool, TurnsOncomingTrafficOntoLanesAtOrLeftOfTheMiddleInTwoWayModeOnly) {
    struct Case {
        int mode;
        float laneX;
        bool oncoming;
    };
    const Case cases[] = {{1, 0.0f, true},  {1, 0.1f, false},  {1, -3.0f, true},
                          {0, 0.0f, false}, {2, -3.0f, false}, {3, -3.0f, false}};
    for (const Case& c : cases) {
        freshScene();
        auto& traffic = startedPool({c.laneX}, 1, c.mode);
        gameplay::VX_TrafficCar& car = *traffic.pool().front();
        traffic.ReAlignTraffic(car);
        const engine::Vec3 forward = car.transform().forward();
        EXPECT_NEAR(forward.z, c.oncoming ? -1.0f : 1.0f, 1e-5f) << c.mode << " " << c.laneX;
        EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    }
}

TEST_F(TrafficPool, ACarPlacedOntoAnotherStaysHiddenUntilPassedAndIsNoObstacle) {
    // Bodies 60 m long: their volumes reach 180 m ahead, so on one lane
    // every placement within reach of the first car clips it.
    auto& traffic = startedPool({0.0f}, 2, 0, {{2.0f, 1.4f, 60.0f}, {0.0f, 0.9f, 0.0f}});
    gameplay::VX_TrafficCar& first = *traffic.pool()[0];
    gameplay::VX_TrafficCar& second = *traffic.pool()[1];
    traffic.ReAlignTraffic(first);
    ASSERT_TRUE(first.sceneObject().activeSelf());
    traffic.ReAlignTraffic(second);
    ASSERT_FALSE(second.sceneObject().activeSelf()) << "hidden where it was put";
    const float hiddenAt = second.transform().position().z;

    // Hidden, it is no obstacle for the first car.
    EXPECT_FALSE(traffic.CheckIfClipping(*first.triggerCollider));
    EXPECT_TRUE(gameplay::VX_BoundsExtension::ContainBounds(second.triggerCollider->transform(),
                                                            second.triggerCollider->bounds(),
                                                            first.triggerCollider->bounds()));

    // It waits there until the reference is more than 15 m past it.
    first.sceneObject().setActive(false);
    moveReference(hiddenAt + 15.0f);
    traffic.AnimateTraffic();
    EXPECT_EQ(second.transform().position().z, hiddenAt);
    EXPECT_FALSE(second.sceneObject().activeSelf());
    moveReference(hiddenAt + 15.5f);
    traffic.AnimateTraffic();
    EXPECT_GT(second.transform().position().z, hiddenAt + 150.0f);
}

}  // namespace
}  // namespace world_test
