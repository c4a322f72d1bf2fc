// An hour of game time at 250 km/h, headless at the fixed step: the road
// stays gapless under the car, the pool keeps its size, every placed car is
// on the road's lanes and no transform goes NaN or infinite. Also measures
// how coarse world positions have become by the end of the 250 km.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "gameplay/camera/car_camera.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/world/vx_road_pooling.h"
#include "gameplay_world/world_fixture.h"

namespace world_test {
namespace {

constexpr float kTopSpeed = 250.0f / 3.6f;  // m/s
constexpr float kPieceLength = 100.0f;
const std::vector<float> kLanes = {-5.4f, -1.8f, 1.8f, 5.4f};

// Holds the player's stand-in at top speed on the verge, clear of the traffic.
class Cruise : public engine::Behaviour<Cruise> {
  public:
    void fixedUpdate() override {
        getComponent<engine::Rigidbody>()->setVelocity({0.0f, 0.0f, kTopSpeed});
    }
};

bool finite(const engine::Transform& t) {
    const engine::Vec3 p = t.position();
    const engine::Quat q = t.rotation();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.w) &&
           std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

class LongRun : public WorldFixture {
  protected:
    void build() {
        gameplay::VX_GamePlayHandler& run = controller();
        run_ = &run;
        engine::SceneObject& cameraObject = make("VX_CarCamera");
        cameraObject.addComponent<engine::Camera>();
        camera_ = &cameraObject.addComponent<gameplay::CarCamera>();

        std::vector<engine::SceneObject*> pieces;
        for (int i = 0; i < 4; ++i)
            pieces.push_back(&roadTemplate("Piece", kPieceLength, -100.0f));
        engine::SceneObject& roadObject = make("Road Pool");
        roadObject.setActive(false);
        road_ = &roadObject.addComponent<gameplay::VX_RoadPooling>();
        for (auto* piece : pieces)
            road_->roadObjects.push_back({piece});
        road_->roadAmountInPool = 3;
        road_->asphaltLayer = roadMask();
        roadObject.setActive(true);

        traffic_ = &pool(
            kLanes, {{&trafficTemplate("Car", {}, 23.0f), 8},
                     {&trafficTemplate("Van", {{2.0f, 2.0f, 5.0f}, {0, 1.1f, 0}}, 20.0f), 5},
                     {&trafficTemplate("Truck", {{2.4f, 3.0f, 9.6f}, {0, 1.6f, 0}}, 17.0f), 4}});

        car_ = &make("Player Car");
        car_->setLayer(*gameplay::gameLayerIndex("Player"));
        car_->transform().setPosition({12.0f, 0.0f, 0.0f});
        car_->addComponent<engine::BoxCollider>().setSize({1.8f, 1.2f, 4.4f});
        auto& body = car_->addComponent<engine::Rigidbody>();
        body.setUseGravity(false);
        body.setInterpolate(true);  // as the player's cars
        car_->addComponent<Cruise>();
        engine::SceneObject& chase =
            engine.activeScene().createObject("TPS Camera", &car_->transform());
        chase.transform().setLocalPosition({0.0f, 2.4f, -6.4f});
        chase.addComponent<gameplay::TPSCamera>();
        gameplay::VX_GamePlayHandler::OnPlayerSpawned.raise(*car_);
    }

    // The road under and ahead of the car: consecutive pieces exactly one
    // length apart, the car over one of them.
    void expectGaplessRoad() {
        std::vector<float> zs;
        for (const auto& piece : road_->roads()) {
            ASSERT_TRUE(piece);
            ASSERT_TRUE(finite(piece->transform()));
            zs.push_back(piece->transform().position().z);
        }
        std::sort(zs.begin(), zs.end());
        for (std::size_t i = 1; i < zs.size(); ++i)
            ASSERT_EQ(zs[i] - zs[i - 1], kPieceLength) << "gap or overlap at " << zs[i - 1];
        const float carZ = car_->transform().position().z;
        ASSERT_LE(zs.front() - kPieceLength * 0.5f, carZ);
        ASSERT_GE(zs.back() + kPieceLength * 0.5f, carZ + 600.0f) << "road ahead";
    }

    void expectTrafficOnTheLanes(std::size_t poolSize) {
        ASSERT_EQ(traffic_->pool().size(), poolSize);
        for (const auto& car : traffic_->pool()) {
            ASSERT_TRUE(car);
            ASSERT_TRUE(finite(car->transform()));
            if (!car->sceneObject().activeSelf())
                continue;
            ASSERT_GE(car->currentLine, 0);
            ASSERT_LT(car->currentLine, 4);
            const float x = car->transform().position().x;
            ASSERT_GE(x, kLanes.front() - 1.0f);
            ASSERT_LE(x, kLanes.back() + 1.0f);
        }
    }

    // At 60 frames a second, as a player sees it: how far the camera's
    // distance behind the car strays from its middle value over 10 s.
    float offsetSpread() {
        runner.setFrameSeconds(1.0f / 60.0f);
        std::vector<float> offsets;
        for (int i = 0; i < 600; ++i) {
            step();
            offsets.push_back(car_->transform().position().z - camera_->transform().position().z);
        }
        std::sort(offsets.begin(), offsets.end());
        const float middle = offsets[offsets.size() / 2];
        return std::max(middle - offsets.front(), offsets.back() - middle);
    }

    gameplay::VX_GamePlayHandler* run_ = nullptr;
    gameplay::CarCamera* camera_ = nullptr;
    gameplay::VX_RoadPooling* road_ = nullptr;
    gameplay::VX_TrafficPooling* traffic_ = nullptr;
    engine::SceneObject* car_ = nullptr;
};

TEST_F(LongRun, AnHourAtTopSpeedKeepsTheWorldWhole) {
    // Frames of ten physics steps: every step still runs, the per-frame
    // work (and the checked build's world check) a tenth as often.
    constexpr float kLongFrame = 0.2f;
    runner.setFrameSeconds(kLongFrame);
    build();
    step();
    run_->gameStarted = true;
    const std::size_t poolSize = traffic_->pool().size();
    ASSERT_EQ(poolSize, 17u);

    runFor(20.0f);  // up to speed, the camera settled
    const float spreadNearOrigin = offsetSpread();

    runner.setFrameSeconds(kLongFrame);
    const int frames = static_cast<int>((3600.0f - 40.0f) / kLongFrame);
    for (int frame = 0; frame < frames; ++frame) {
        step();
        if (frame % 5 == 0) {
            expectGaplessRoad();
            expectTrafficOnTheLanes(poolSize);
            ASSERT_TRUE(finite(camera_->transform()));
            ASSERT_TRUE(finite(car_->transform()));
            if (HasFatalFailure())
                return;
        }
    }
    const float spreadFarOut = offsetSpread();
    expectGaplessRoad();
    expectTrafficOnTheLanes(poolSize);

    const float carZ = car_->transform().position().z;
    EXPECT_NEAR(carZ, 250000.0f, 1250.0f) << "within half a per cent";
    const float spacing = std::nextafter(carZ, 1e9f) - carZ;
    std::cout << "after " << carZ / 1000.0f << " km: float spacing of z " << spacing * 100.0f
              << " cm; camera-to-car distance strays " << spreadNearOrigin * 100.0f
              << " cm near the origin, " << spreadFarOut * 100.0f << " cm here\n";
    RecordProperty("z_spacing_cm", std::to_string(spacing * 100.0f));
    RecordProperty("spread_near_origin_cm", std::to_string(spreadNearOrigin * 100.0f));
    RecordProperty("spread_far_out_cm", std::to_string(spreadFarOut * 100.0f));
    // Rounding stays within a few spacings of the grid: centimetres, not the
    // metres of a broken follow.
    EXPECT_LE(spreadFarOut, spreadNearOrigin + 4.0f * spacing);
}

}  // namespace
}  // namespace world_test
