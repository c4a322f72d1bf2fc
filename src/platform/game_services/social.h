#pragma once
// The engine's social interface: the local user's sign-in, leaderboard
// handles, score reports and the leaderboard screen, answered by the active
// game-services platform. Every callback runs on the main thread between
// frames, never inside the call; with no active platform it reports false.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game_services {

class LocalUser {
  public:
    void authenticate(std::function<void(bool)> done);
    bool authenticated() const;
    std::string userName() const;
};

class Leaderboard {
  public:
    const std::string& id() const { return id_; }
    // Also makes it the board the leaderboard screen shows.
    void setId(std::string id);

  private:
    std::string id_;
};

class Social {
  public:
    static LocalUser& localUser();
    static std::shared_ptr<Leaderboard> createLeaderboard();
    static void reportScore(std::int64_t score, const std::string& board,
                            std::function<void(bool)> done);
    static void showLeaderboardUI();
};

}  // namespace game_services
