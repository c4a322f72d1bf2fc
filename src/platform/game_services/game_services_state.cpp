/*
 * Picks the embedded or the online backend from the configuration and puts activation and sign-in
 * checks in front of it. configure() has to come first, because it creates the backend the other
 * calls need. authenticate() then records the player name under which report() sends scores.
 * Refused requests are answered through the main-thread queue, and the others get their answer
 * from the backend.
 */
#include "platform/game_services/game_services_state.h"

#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/game_services/game_services_platform.h"
#include "platform/game_services/local_backend.h"
#include "platform/game_services/online_backend.h"
#include "platform/game_services/profile.h"

namespace game_services {

GameServicesState& GameServicesState::current() {
    return engine::runtime().service<GameServicesState>();
}

GameServicesState::~GameServicesState() = default;

void GameServicesState::configure(const ClientConfiguration& config) {
    // The backend_ test matters on the first call: a default configuration equals the untouched
    // config_, yet a backend must still be made.
    if (backend_ && config == config_)
        return;
    config_ = config;
    // Makes sign-in answers still under way stale: one started at generation 1 finds 2 here,
    // changes nothing and reports false.
    ++generation_;
    signedIn_ = false;
    // Destroyed before its successor is built, so the two never exist side by side.
    backend_.reset();
    engine::Engine& engine = engine::runtime();
    if (config_.online()) {
        backend_ = std::make_unique<OnlineBackend>(config_, engine.mainThreadQueue());
    } else {
        const std::filesystem::path path =
            config_.localBoardPath.empty()
                ? engine.prefs().path().parent_path() / "leaderboard.sqlite"
                : config_.localBoardPath;
        backend_ = std::make_unique<LocalBackend>(path, engine.mainThreadQueue());
    }
    debug("GameServices: leaderboards " + backend_->where());
}

void GameServicesState::fail(std::function<void(bool)> done, const std::string& why) {
    debug("GameServices: " + why);
    // Posted rather than called, so a caller never gets its answer before its own call has
    // returned.
    engine::runtime().postToMainThread([done = std::move(done)] { done(false); });
}

void GameServicesState::debug(const std::string& line) const {
    if (GameServicesPlatform::debugLogEnabled)
        engine::log(line);
}

void GameServicesState::authenticate(std::function<void(bool)> done) {
    if (!active_ || !backend_) {
        fail(std::move(done), "sign-in before the platform was activated");
        return;
    }
    const std::string name = Profile::playerName();
    const std::string server = config_.serverUrl;
    auto answered = [this, generation = generation_, name, server,
                     done = std::move(done)](const SignInResult& result) {
        const bool current = generation == generation_;
        if (current && result.ok) {
            // An empty newToken means none was issued, and the stored one must not be overwritten
            // by it.
            if (!result.newToken.empty())
                Profile::setToken(server, result.newToken);
            signedIn_ = true;
            player_ = name;
            debug("GameServices: signed in as " + name + " " + where());
        } else if (current) {
            engine::log("GameServices: sign-in as " + name + " failed: " + result.reason);
        }
        done(current && result.ok);
    };
    backend_->signIn(name, Profile::token(server), std::move(answered));
}

bool GameServicesState::rename(const std::string& name, std::function<void(bool)> done) {
    // A refused name returns false without ever calling done, so the caller must handle that case
    // itself.
    if (!Profile::setPlayerName(name))
        return false;
    // Until a sign-in succeeds again, report() refuses scores.
    signedIn_ = false;
    authenticate(std::move(done));
    return true;
}

void GameServicesState::report(std::int64_t score, const std::string& board,
                               std::function<void(bool)> done) {
    // Set before the checks, so the screen can show this board even when the report is refused.
    shownBoard_ = board;
    if (!active_ || !backend_ || !signedIn_) {
        fail(std::move(done), "a score report without sign-in");
        return;
    }
    auto answered = [this, score, board, done = std::move(done)](bool stored) {
        debug("GameServices: " + std::to_string(score) + " on " + board +
              (stored ? " stored" : " not stored"));
        done(stored);
    };
    backend_->report(board, player_, Profile::token(config_.serverUrl), score, std::move(answered));
}

void GameServicesState::fetchShownBoard(int count, std::function<void(BoardView)> done) {
    if (!backend_ || shownBoard_.empty()) {
        engine::runtime().postToMainThread([done = std::move(done)] {
            // With neither flag set, LeaderboardScreen::show() asks the player to sign in instead
            // of showing a connection warning.
            done(BoardView{false, false, "no leaderboard yet", {}, {}});
        });
        return;
    }
    backend_->fetch(shownBoard_, signedIn_ ? player_ : Profile::playerName(), count,
                    std::move(done));
}

}  // namespace game_services
