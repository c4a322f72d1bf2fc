#pragma once
// What a player name, a board id and a score may be. The game checks names
// before it sends them and the leaderboard server checks everything it
// receives, with these same rules.

#include <cstdint>
#include <string_view>

namespace game_services {

inline constexpr std::size_t kMinPlayerName = 3;
inline constexpr std::size_t kMaxPlayerName = 20;
inline constexpr std::size_t kMaxBoardId = 64;
// Scores stay exact in a double (Redis keeps scores as doubles).
inline constexpr std::int64_t kMaxScore = std::int64_t{1} << 53;

// 3 to 20 of A-Z a-z 0-9 space _ - . , neither starting nor ending with a
// space.
bool validPlayerName(std::string_view name);
// 1 to 64 of A-Z a-z 0-9 _ - .
bool validBoardId(std::string_view id);
bool validScore(std::int64_t score);

}  // namespace game_services
