// LeaderBoardCounter in a menu (build index 0) and a highway scene on the
// embedded board: one sign-in per process, a frame after the menu starts;
// reports of the stored best as its float, and their log lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <thread>

#include "leaderboard/leaderboard_counter.h"
#include "platform/engine/ui.h"
#include "platform/game_services/board/score_table.h"
#include "platform/game_services/leaderboard_screen.h"
#include "platform/game_services/profile.h"
#include "saved_state/saved_game.h"
#include "support/child_process.h"
#include "support/engine_fixture.h"

namespace {

using leaderboard::LeaderBoardCounter;

// Runs the counter in two scenes that differ only in build index, and reads results from the log
// and from the board's database file.
class LeaderBoardCounterTest : public testing_support::EngineFixture {
  protected:
    LeaderBoardCounterTest() {
        // The sign-in flag is static and outlives a test, so each test starts by clearing it.
        LeaderBoardCounter::forgetSignInForTests();
        auto withCounter = [](engine::Scene& scene) {
            scene.createObject("LeaderBoard").addComponent<LeaderBoardCounter>();
        };
        engine.addScene("Menu", withCounter);
        engine.addScene("Highway", withCounter);
    }

    // Looked up afresh on each call, because a scene change replaces the counter. It needs a
    // loaded scene, since the result is dereferenced unchecked.
    LeaderBoardCounter& counter() { return *engine.findObjectOfType<LeaderBoardCounter>(); }

    std::int64_t storedBest() {
        // Opens the board's file separately, so the check sees what was really stored and not what
        // the counter holds in memory.
        game_services::Database file(temp / "leaderboard.sqlite",
                                     game_services::Durability::ProcessCrash);
        game_services::ScoreTable table(file);
        const auto standing = table.standing(LeaderBoardCounter::LEADERBOARD_ID,
                                             game_services::Profile::playerName());
        // -1 stands for no entry and stays distinct from a stored score of 0.
        return standing ? standing->best : -1;
    }
};

TEST_F(LeaderBoardCounterTest, TheMenuSignsInOnceAFrameAfterItStartsAndNeverAgain) {
    // Signed in here, or refused by a server that is not there: either way
    // once, and not again when the menu comes back.
    const std::string nowhere =
        "http://127.0.0.1:" + std::to_string(testing_support::freeLoopbackPort());
    for (const std::string& server : {std::string(), nowhere}) {
        // An empty server name selects the embedded board, which accepts the sign-in.
        const bool online = !server.empty();
        LeaderBoardCounter::forgetSignInForTests();
        game_services::ClientConfiguration::setDefaultServer(server);
        logs.clear();
        engine.loadScene(0);
        step(2);
        EXPECT_FALSE(LeaderBoardCounter::auth) << "the sign-in waits a frame";
        step();
        EXPECT_TRUE(LeaderBoardCounter::auth) << "set at the request";
        // The answer takes real time as well as frames, so the loop polls, sleeping 5 ms a round
        // and about two seconds at most before giving up.
        for (int i = 0; i < 400 && !logs.contains("Authentication"); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(logs.count(online ? "AuthenticationFalse" : "AuthenticationTrue"), 1u);
        // The board object exists only after a successful sign-in.
        EXPECT_EQ(counter().mleaderBoard != nullptr, !online);
        if (!online) {
            EXPECT_EQ(counter().mleaderBoard->id(), LeaderBoardCounter::LEADERBOARD_ID);
        }

        engine.loadScene(0);
        step(5);
        // The text matches either outcome, so a count of 1 rules out a second attempt, even after
        // a refusal.
        EXPECT_EQ(logs.count("Authentication"), 1u);
        EXPECT_TRUE(LeaderBoardCounter::auth);
    }
    // The default server is shared by the whole process and would send later tests to the dead
    // port.
    game_services::ClientConfiguration::setDefaultServer({});
}

TEST_F(LeaderBoardCounterTest, AHighwayStartedDirectlyNeverSignsInAndItsReportFails) {
    // A best exists, so the -1 at the end means that the report was refused, not that there was
    // nothing to send.
    saved_state::SavedGame::current().setBestScore(700);
    engine.loadSceneNow(1);
    step(3);
    EXPECT_FALSE(LeaderBoardCounter::auth);
    // Its pause panel's leaderboard says why there is nothing to show.
    counter().ShowLeaderBoard();
    step();
    auto* screen = engine.findObjectOfType<game_services::LeaderboardScreen>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->statusLine->text, "Sign in from the menu to see the leaderboard.");
    EXPECT_EQ(screen->ownLine->text, "Not signed in:  no score yet");

    counter().SubmitleaderBoardScore();
    EXPECT_TRUE(logs.contains("Submit LB Score"));
    EXPECT_FALSE(logs.contains("success")) << "the answer comes between frames";
    step();
    // The match is on exact text: this failure line writes leader board as two words, the success
    // line as one.
    EXPECT_EQ(logs.count("leader board successFalse"), 1u);
    EXPECT_FALSE(logs.contains("Authentication"));
    EXPECT_EQ(storedBest(), -1);
}

TEST_F(LeaderBoardCounterTest, TheStoredBestIsReportedAsItsFloatRounded) {
    engine.loadSceneNow(0);
    step(4);
    ASSERT_TRUE(logs.contains("AuthenticationTrue"));
    // The highway has a counter of its own, so the reports below also show that the menu's sign-in
    // carries over to the next scene.
    engine.loadScene(1);
    step();

    struct Case {
        std::optional<int> stored;  // none: never set
        std::int32_t reported;
    };
    // A float holds whole numbers exactly only up to 2^24 = 16777216. 16777217 lies halfway and
    // goes to the even neighbour 16777216, 16777219 goes to 16777220. The largest int becomes
    // 2147483648 as a float, one too many for 32 bits, and has to be reported as the maximum.
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    // Rising, so that each report is the board's new best.
    for (const Case c : {Case{std::nullopt, 0}, Case{1234, 1234}, Case{16777216, 16777216},
                         Case{16777217, 16777216}, Case{16777219, 16777220}, Case{kMax, kMax}}) {
        // The first case leaves the best unset, which is reported as 0.
        if (c.stored)
            saved_state::SavedGame::current().setBestScore(*c.stored);
        // Cleared each round, so that the count of 1 belongs to this report alone.
        logs.clear();
        counter().SubmitleaderBoardScore();
        EXPECT_EQ(counter().score, c.reported);
        step();
        EXPECT_EQ(logs.count("leaderboard successTrue"), 1u) << c.reported;
        EXPECT_EQ(storedBest(), c.reported);
    }
}

}  // namespace
