/*
 * Thin front over the current GameServicesState: sign-in, score reports and the player's name are
 * passed straight to it, looked up anew on each call. The objects handed out hold no session of
 * their own; a Leaderboard keeps just its id.
 */
#include "platform/game_services/social.h"

#include <utility>

#include "platform/game_services/game_services_state.h"
#include "platform/game_services/leaderboard_screen.h"

namespace game_services {

void LocalUser::authenticate(std::function<void(bool)> done) {
    GameServicesState::current().authenticate(std::move(done));
}

bool LocalUser::authenticated() const {
    return GameServicesState::current().signedIn();
}

std::string LocalUser::userName() const {
    return GameServicesState::current().player();
}

// The member is passed on, not the parameter, which is empty or unspecified after the move.
void Leaderboard::setId(std::string id) {
    id_ = std::move(id);
    GameServicesState::current().showBoard(id_);
}

LocalUser& Social::localUser() {
    static LocalUser user;
    return user;
}

std::shared_ptr<Leaderboard> Social::createLeaderboard() {
    return std::make_shared<Leaderboard>();
}

void Social::reportScore(std::int64_t score, const std::string& board,
                         std::function<void(bool)> done) {
    GameServicesState::current().report(score, board, std::move(done));
}

void Social::showLeaderboardUI() {
    LeaderboardScreen::open();
}

}  // namespace game_services
