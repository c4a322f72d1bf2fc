#pragma once
// Where the leaderboard server keeps players and scores. Every method may be
// called from many request threads at once; a write has reached the store's
// durable state when it returns. Failures of the store throw StoreError.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/game_services/board/board_types.h"

namespace leaderboard_server {

using game_services::BoardEntry;
using game_services::Standing;

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ScoreStore {
  public:
    virtual ~ScoreStore() = default;

    // Registers a player under the hash of their token; false when the name
    // is taken.
    virtual bool createPlayer(const std::string& player, const std::string& tokenHash) = 0;
    virtual std::optional<std::string> playerOfToken(const std::string& tokenHash) = 0;
    // Keeps the higher of the stored best and `score`; returns the best now
    // stored.
    virtual std::int64_t keepBest(const std::string& board, const std::string& player,
                                  std::int64_t score) = 0;
    virtual std::vector<BoardEntry> top(const std::string& board, int count) = 0;
    virtual std::optional<Standing> standing(const std::string& board,
                                             const std::string& player) = 0;
    virtual bool healthy() = 0;
    // One line for the start-up message.
    virtual std::string describe() const = 0;
};

}  // namespace leaderboard_server
