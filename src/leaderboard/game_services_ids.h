#pragma once
// Identifiers the game uses with the game-services platform.

namespace leaderboard {

struct GameServicesIds {
    // The "HighScore" board of best one-way scores.
    static constexpr const char* leaderboard_highscore = "corvane.highscore";
};

}  // namespace leaderboard
