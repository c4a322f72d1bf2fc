#pragma once
// LeaderBoardCounter: signs the player in once per process when the main
// menu first starts, submits the stored best one-way score at a game over,
// and opens the platform's leaderboard screen from a menu button. One sits in
// the menu and in each highway scene.

#include <cstdint>
#include <memory>
#include <string>

#include "gameplay/run/game_over_services.h"
#include "leaderboard/game_services_ids.h"
#include "platform/engine.h"
#include "platform/game_services.h"

namespace engine {
class Text;
}

namespace leaderboard {

class LeaderBoardCounter : public engine::Behaviour<LeaderBoardCounter>,
                           public gameplay::BestScoreSubmitter {
  public:
    static constexpr const char* LEADERBOARD_ID = GameServicesIds::leaderboard_highscore;
    static constexpr const char* LEADERBOARD_NAME = "HighScore";

    std::int32_t score = 0;
    engine::Ref<engine::Text> dummyText;
    std::string dummyString;
    // Sign-in was requested in this process; never cleared.
    static bool auth;
    std::shared_ptr<game_services::Leaderboard> mleaderBoard;

    LeaderBoardCounter();

    void start() override;

    void SubmitleaderBoardScore() override;
    void ShowLeaderBoard();
    engine::Routine InitLeaderboard();
    void ProcessAuthentication(bool success);
    static void leaderBoardCheck(bool success);
    static void LeaderboardLoadedCheck(bool success);
    void SiginingIn();

    // Test processes run many cases: lets each start as a fresh process.
    static void forgetSignInForTests();

  private:
    static void configurePlatform();
};

}  // namespace leaderboard
