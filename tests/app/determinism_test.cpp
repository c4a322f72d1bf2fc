// The same seed at the fixed frame time gives the same run: the same results
// board and every car in the same place, to the bit.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "app/autopilot_run.h"
#include "app/game_start.h"
#include "platform/engine.h"
#include "platform/engine/physics.h"
#include "platform/vehicle.h"
#include "support/engine_fixture.h"

namespace app_test {
namespace {

struct RunRecord {
    std::vector<content::BoardLine> board;
    std::uint64_t carsHash = 0;
    std::size_t cars = 0;
};

// FNV-1a over the name and the exact bits of the placement of every body.
std::uint64_t hashCars(const std::vector<engine::Rigidbody*>& bodies) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&](std::uint32_t word) {
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (word >> (8 * byte)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (const engine::Rigidbody* body : bodies) {
        for (char c : body->sceneObject().name())
            mix(static_cast<unsigned char>(c));
        const engine::Transform& t = body->transform();
        const engine::Vec3 p = t.position();
        const engine::Quat r = t.rotation();
        for (float value : {p.x, p.y, p.z, r.w, r.x, r.y, r.z})
            mix(std::bit_cast<std::uint32_t>(value));
    }
    return hash;
}

// A whole new game (own engine, own store) driven by the autopilot.
RunRecord autopilotRun(std::uint32_t seed) {
    testing_support::TempDir temp;
    engine::LogCapture quiet;
    engine::Engine engine;
    engine.setPreferencesPath(temp / "prefs.sqlite");
    engine.random().seed(seed);
    EXPECT_EQ(app::startGame(engine), 0);
    vehicle::VehicleSettings::instance().controllerType = vehicle::ControllerType::Keyboard;
    const app::AutopilotRun run = app::runAutopilot(engine, 900);
    const auto bodies = engine.findObjectsOfType<engine::Rigidbody>();
    return {run.board, hashCars(bodies), bodies.size()};
}

bool sameBoard(const RunRecord& a, const RunRecord& b) {
    if (a.board.size() != b.board.size())
        return false;
    for (std::size_t i = 0; i < a.board.size(); ++i) {
        if (a.board[i].caption != b.board[i].caption || a.board[i].value != b.board[i].value)
            return false;
    }
    return true;
}

TEST(Determinism, OneSeedGivesTheSameRunAndAnotherSeedADifferentOne) {
    const RunRecord first = autopilotRun(7);
    const RunRecord again = autopilotRun(7);
    const RunRecord other = autopilotRun(8);

    ASSERT_FALSE(first.board.empty());
    ASSERT_GT(first.cars, 1u) << "the player's car and traffic";
    EXPECT_TRUE(sameBoard(first, again));
    EXPECT_EQ(first.cars, again.cars);
    EXPECT_EQ(first.carsHash, again.carsHash);
    EXPECT_NE(first.carsHash, other.carsHash) << "another seed changes the traffic, so the run";
}

}  // namespace
}  // namespace app_test
