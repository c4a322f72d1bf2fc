#pragma once
// Where the game-services platform keeps the leaderboards: on this machine
// (LocalBackend) or on a leaderboard server (OnlineBackend). Called on the
// main thread; every callback comes later, on the main thread, between
// frames, never from inside the call.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/game_services/board/board_types.h"

namespace game_services {

struct SignInResult {
    bool ok = false;
    // A token newly issued by the server, to keep for the next sign-in.
    std::string newToken;
    std::string reason;  // why it failed, for the log
};

struct BoardView {
    // False until a board was named (a handle given its id, or a report).
    bool named = true;
    bool reachable = false;  // false: offline or the server is down
    std::string reason;      // why it is not reachable
    std::vector<BoardEntry> top;
    std::optional<Standing> own;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual bool online() const = 0;
    // For the screen: "on this machine" or the server's address.
    virtual std::string where() const = 0;
    virtual void signIn(const std::string& player, const std::string& token,
                        std::function<void(SignInResult)> done) = 0;
    virtual void report(const std::string& board, const std::string& player,
                        const std::string& token, std::int64_t score,
                        std::function<void(bool)> done) = 0;
    virtual void fetch(const std::string& board, const std::string& player, int count,
                       std::function<void(BoardView)> done) = 0;
};

}  // namespace game_services
