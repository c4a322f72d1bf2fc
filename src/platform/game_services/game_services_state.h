#pragma once
// The game-services platform inside one engine (one of the engine's
// services, so a new engine starts clean): its configuration, backend,
// activation and the local user's sign-in. Reached through the public
// GameServicesPlatform and Social calls; main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/game_services/backend.h"
#include "platform/game_services/client_configuration.h"

namespace game_services {

class GameServicesState final {
  public:
    // The running engine's; created on first use.
    static GameServicesState& current();
    ~GameServicesState();

    // The same configuration again keeps the backend and the sign-in.
    void configure(const ClientConfiguration& config);
    void activate() { active_ = true; }
    bool active() const { return active_; }
    bool online() const { return config_.online(); }
    std::string where() const { return backend_ ? backend_->where() : "nowhere"; }

    void authenticate(std::function<void(bool)> done);
    bool signedIn() const { return signedIn_; }
    const std::string& player() const { return player_; }
    // Stores a new profile name and signs in under it.
    bool rename(const std::string& name, std::function<void(bool)> done);

    void report(std::int64_t score, const std::string& board, std::function<void(bool)> done);
    // The board the leaderboard screen shows: the last one given an id or
    // reported to.
    void showBoard(const std::string& board) { shownBoard_ = board; }
    const std::string& shownBoard() const { return shownBoard_; }
    void fetchShownBoard(int count, std::function<void(BoardView)> done);

  private:
    void fail(std::function<void(bool)> done, const std::string& why);
    void debug(const std::string& line) const;

    ClientConfiguration config_;
    std::unique_ptr<Backend> backend_;
    bool active_ = false;
    bool signedIn_ = false;
    std::string player_;
    std::string shownBoard_;
    // Answers meant for an earlier backend are not taken for this one's.
    std::uint64_t generation_ = 0;
};

}  // namespace game_services
