// What the autopilot sees of a lane: the room ahead of its nose, and when a
// lane is not to be taken at all (a car beside, or one coming up from behind).

#include <gtest/gtest.h>

#include <vector>

#include "content/autopilot.h"

namespace app_test {
namespace {

using content::Autopilot;

Autopilot::Obstacle carIn(int lane, float minZ, float speed) {
    Autopilot::Obstacle car;
    car.minZ = minZ;
    car.maxZ = minZ + 4.5f;
    car.speed = speed;
    car.lanes[static_cast<std::size_t>(lane)] = true;
    return car;
}

TEST(AutopilotLook, RoomAheadAndLanesNotToBeTaken) {
    // The autopilot's car is at z = 100 in lane 1, driving 30 m/s; it looks 120 m ahead.
    constexpr float kZ = 100.0f;
    constexpr float kRange = 120.0f;
    constexpr float kSpeed = 30.0f;
    struct Case {
        const char* what;
        std::vector<Autopilot::Obstacle> traffic;
        float room;  // below 0: not to be taken
        float speed;
        bool alongside;
    };
    const std::vector<Case> cases = {
        {"an empty lane", {}, kRange, 0.0f, false},
        {"a car in another lane", {carIn(2, 130.0f, 10.0f)}, kRange, 0.0f, false},
        {"a car ahead", {carIn(1, 142.6f, 12.0f)}, 40.0f, 12.0f, false},
        {"the nearer of two",
         {carIn(1, 172.6f, 20.0f), carIn(1, 122.6f, 0.0f)},
         20.0f,
         0.0f,
         false},
        {"a car just in front", {carIn(1, 103.0f, 25.0f)}, -1.0f, 25.0f, true},
        {"a car beside", {carIn(1, 98.0f, 25.0f)}, -1.0f, 25.0f, true},
        {"a slower car behind", {carIn(1, 80.0f, 20.0f)}, kRange, 0.0f, false},
        {"a faster car close behind", {carIn(1, 80.0f, 40.0f)}, -1.0f, 40.0f, false},
        {"a faster car far behind", {carIn(1, 20.0f, 32.0f)}, kRange, 0.0f, false},
    };
    for (const Case& c : cases) {
        const Autopilot::Lane lane = Autopilot::look(c.traffic, 1, kZ, kRange, kSpeed);
        if (c.room < 0.0f) {
            EXPECT_LT(lane.room, 0.0f) << c.what;
        } else {
            EXPECT_NEAR(lane.room, c.room, 0.01f) << c.what;
        }
        EXPECT_EQ(lane.speed, c.speed) << c.what;
        EXPECT_EQ(lane.alongside, c.alongside) << c.what;
    }
}

}  // namespace
}  // namespace app_test
