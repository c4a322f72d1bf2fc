/*
 * Sets up the game-services client, requests the sign-in and reports the stored best score. start
 * launches InitLeaderboard only in the scene with build index 0 and while auth is unset; the
 * answer arrives later in a callback. auth is static, so the instances in all scenes share it.
 */
#include "leaderboard/leaderboard_counter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "saved_state/saved_game.h"

namespace leaderboard {

bool LeaderBoardCounter::auth = false;

namespace {

const char* word(bool value) {
    return value ? "True" : "False";
}

// Created once and handed to every report.
const std::function<void(bool)>& reportCallback() {
    static const std::function<void(bool)> callback = &LeaderBoardCounter::leaderBoardCheck;
    return callback;
}

}  // namespace

LeaderBoardCounter::LeaderBoardCounter() {
    // startRoutine finds the routine by this name, so the two strings must match.
    onRoutine("InitLeaderboard", &LeaderBoardCounter::InitLeaderboard);
}

// Runs from every start and again from InitLeaderboard, so its calls must bear repeating within
// one process.
void LeaderBoardCounter::configurePlatform() {
    const game_services::ClientConfiguration config =
        game_services::ClientConfiguration::Builder().build();
    game_services::GameServicesPlatform::initializeInstance(config);
    game_services::GameServicesPlatform::debugLogEnabled = true;
    game_services::GameServicesPlatform::activate();
}

void LeaderBoardCounter::start() {
    configurePlatform();
    if (!auth && engine::runtime().activeScene().buildIndex() == 0)
        startRoutine("InitLeaderboard");
}

engine::Routine LeaderBoardCounter::InitLeaderboard() {
    co_await engine::wait(0.0f);
    configurePlatform();
    // The callback holds a Ref, which tests false once the object is gone, so a late answer does
    // not reach a destroyed counter.
    game_services::Social::localUser().authenticate(
        [self = engine::Ref<LeaderBoardCounter>(this)](bool success) {
            if (self) {
                self->ProcessAuthentication(success);
                return;
            }
            // The menu went before the answer came: the sign-in still counts.
            if (success)
                auth = true;
            engine::logDebug(std::string("Authentication") + word(success));
        });
    // Set on the request, not on its success, so coming back to the menu does not ask again even
    // after a refusal.
    auth = true;
}

void LeaderBoardCounter::ProcessAuthentication(bool success) {
    if (success) {
        // The board is made only after a successful sign-in; until then mleaderBoard stays null.
        mleaderBoard = game_services::Social::createLeaderboard();
        mleaderBoard->setId(LEADERBOARD_ID);
        auth = true;
    }
    engine::logDebug(std::string("Authentication") + word(success));
}

void LeaderBoardCounter::SubmitleaderBoardScore() {
    const float best = static_cast<float>(saved_state::SavedGame::current().bestScore());
    // The float of the largest int is 2^31, one past it: keep it in range.
    const double rounded = std::nearbyint(static_cast<double>(best));
    // The clamp works in double, which holds both limits exactly. 2147483648.0 becomes 2147483647
    // here; casting it unclamped would be undefined behaviour.
    score = static_cast<std::int32_t>(
        std::clamp(rounded, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
    game_services::Social::reportScore(static_cast<std::int64_t>(score), LEADERBOARD_ID,
                                       reportCallback());
    engine::logDebug("Submit LB Score");
}

void LeaderBoardCounter::leaderBoardCheck(bool success) {
    engine::logDebug(success ? "leaderboard successTrue" : "leader board successFalse");
}

void LeaderBoardCounter::LeaderboardLoadedCheck(bool) {}

void LeaderBoardCounter::SiginingIn() {}

void LeaderBoardCounter::ShowLeaderBoard() {
    game_services::Social::showLeaderboardUI();
}

void LeaderBoardCounter::forgetSignInForTests() {
    auth = false;
}

}  // namespace leaderboard
