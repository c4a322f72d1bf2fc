/*
 * Fills the road once with randomly picked car templates, then keeps reusing those cars by moving
 * the ones that leave a window around the camera. Both steps go through placeAhead, which draws
 * random spots, asks laneHasRoom about each and has place set lane, speed and heading together.
 * cars_ and lanes_ run in parallel, so entry i of both belongs to one car. The mode is read once,
 * in start.
 */
#include "content/traffic_loop.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/highway_layout.h"
#include "content/traffic_cars.h"
#include "content/traffic_mover.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine/physics.h"

namespace content {

namespace {
// Bounds the random draws per call, so a crowded stretch ends in failure instead of an endless
// search.
constexpr int kPlacementTries = 12;
}

// Dividing by 3.6 gives metres per second: 90 km/h in two-way lane 0 becomes 25.
float TrafficLoop::laneSpeed(int lane) const {
    // km/h from the left lane to the right; oncoming lanes run a little faster.
    static constexpr std::array<float, kLaneCount> kOneWay = {100.0f, 90.0f, 80.0f, 70.0f};
    static constexpr std::array<float, kLaneCount> kTwoWay = {90.0f, 80.0f, 88.0f, 72.0f};
    return (twoWay_ ? kTwoWay : kOneWay)[static_cast<std::size_t>(lane)] / 3.6f;
}

void TrafficLoop::start() {
    twoWay_ =
        gameplay::VX_GamePlayHandler::currentMode() == gameplay::VX_GamePlayHandler::Mode::TwoWay;
    engine::Engine& world = engine::runtime();
    placingStart_ = true;
    const auto& names = trafficTemplateNames();
    for (int i = 0; i < carCount; ++i) {
        const std::string& name = names[static_cast<std::size_t>(
            world.random().range(0, static_cast<int>(names.size())))];
        engine::SceneObject* original = world.findTemplate(name);
        if (!original) {
            engine::log("Traffic template '" + name + "' is missing");
            break;
        }
        engine::SceneObject& copy = world.instantiate(*original);
        auto* mover = copy.getComponent<TrafficMover>();
        cars_.emplace_back(mover);
        lanes_.push_back(0);
        // Each car gets its own slice of the window: by default 560 m over 30 cars is about 18.7
        // m, the first slice starting near -30.7. Slices are shorter than minimumGap, so cars in
        // neighbouring slices often need different lanes.
        const float spread = aheadMax + behindLimit;
        const float z = -behindLimit + spread * (static_cast<float>(i) + 0.5f) / carCount;
        if (!placeAhead(*mover, z, z + spread / carCount))
            placeAhead(*mover, aheadMin, aheadMax);
    }
    placingStart_ = false;
}

// The car being moved comes in as except, so its old spot cannot block its new one.
bool TrafficLoop::laneHasRoom(int lane, float z, const TrafficMover* except) const {
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const TrafficMover* other = cars_[i].get();
        if (!other || other == except || lanes_[i] != lane)
            continue;
        if (std::fabs(other->transform().position().z - z) < minimumGap)
            return false;
    }
    const bool playerLane = std::fabs(kLaneX[static_cast<std::size_t>(lane)] - kSpawnX) < 0.1f;
    return !(playerLane && placingStart_ && std::fabs(z) < clearStart);
}

void TrafficLoop::place(TrafficMover& car, int lane, float z) {
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        if (cars_[i].get() == &car)
            lanes_[i] = lane;
    }
    const bool oncoming = twoWay_ && kLaneX[static_cast<std::size_t>(lane)] < 0.0f;
    car.direction = oncoming ? -1.0f : 1.0f;
    car.speed = laneSpeed(lane);
    car.transform().setPositionAndRotation(
        {kLaneX[static_cast<std::size_t>(lane)], 0.0f, z},
        oncoming ? glm::angleAxis(glm::pi<float>(), engine::Vec3(0, 1, 0))
                 : engine::Quat(1, 0, 0, 0));
}

bool TrafficLoop::placeAhead(TrafficMover& car, float fromZ, float toZ) {
    engine::Random& random = engine::random();
    for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
        const int lane = random.range(0, kLaneCount);
        const float z = random.range(fromZ, toZ);
        // Gives up at once near the road's end; a car moved by update then stays put and is tried
        // again on the next update.
        if (z > kRoadEnd - 50.0f)
            return false;
        if (laneHasRoom(lane, z, &car)) {
            place(car, lane, z);
            return true;
        }
    }
    return false;
}

void TrafficLoop::update() {
    const engine::SceneObject* camera = engine::runtime().findObject("VX_CarCamera");
    if (!camera)
        return;
    const float reference = camera->transform().position().z;
    for (const auto& car : cars_) {
        if (!car)
            continue;
        const float z = car->transform().position().z;
        // The upper bound lies 200 m past aheadMax, so a freshly placed car is not moved again
        // straight away.
        if (z < reference - behindLimit || z > reference + aheadMax + 200.0f)
            placeAhead(*car, reference + aheadMin, reference + aheadMax);
    }
}

}  // namespace content
