#pragma once
// The best score of each player on each board, in a SQLite table: the local
// leaderboard of the game and the leaderboard server's SQLite store.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/game_services/board/board_types.h"
#include "platform/game_services/board/sqlite_database.h"

namespace game_services {

class ScoreTable {
  public:
    // Creates the table in `db` if needed.
    explicit ScoreTable(Database& db);

    // Keeps the higher of the stored best and `score`; returns the best now
    // stored. Inside a caller's transaction, or one of its own.
    std::int64_t keepBest(std::string_view board, std::string_view player, std::int64_t score);
    std::vector<BoardEntry> top(std::string_view board, int count);
    // The rank counts the players above, so it costs more the lower it is.
    std::optional<Standing> standing(std::string_view board, std::string_view player);

  private:
    std::optional<std::int64_t> storedBest(std::string_view board, std::string_view player);

    Statement upsert_;
    Statement best_;
    Statement top_;
    Statement higher_;
};

}  // namespace game_services
