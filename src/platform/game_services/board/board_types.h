#pragma once
// What a leaderboard holds and shows: one best score per player and board.
// Tied players share a rank (one more than the players strictly above them);
// among tied players the listing is by name, in reverse byte order, the same
// for every store.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game_services {

struct BoardEntry {
    std::int64_t rank = 0;
    std::string player;
    std::int64_t score = 0;
    bool operator==(const BoardEntry&) const = default;
};

struct Standing {
    std::int64_t rank = 0;
    std::int64_t best = 0;
    bool operator==(const Standing&) const = default;
};

// Ranks a listing that starts at the top of the board, already in board
// order (score descending).
std::vector<BoardEntry> rankFromTop(std::vector<std::pair<std::string, std::int64_t>> listing);

}  // namespace game_services
