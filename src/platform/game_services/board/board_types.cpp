/*
 * Ranks a sorted listing in one pass, giving a tie the rank before it and any other entry its
 * position: scores 90, 80, 80, 70 rank 1, 2, 2, 4.
 */
#include "platform/game_services/board/board_types.h"

namespace game_services {

std::vector<BoardEntry> rankFromTop(std::vector<std::pair<std::string, std::int64_t>> listing) {
    std::vector<BoardEntry> ranked;
    ranked.reserve(listing.size());
    for (auto& [player, score] : listing) {
        // Looking at the previous entry is enough because equal scores are adjacent.
        const bool tied = !ranked.empty() && ranked.back().score == score;
        const std::int64_t rank =
            tied ? ranked.back().rank : static_cast<std::int64_t>(ranked.size()) + 1;
        ranked.push_back({rank, std::move(player), score});
    }
    return ranked;
}

}  // namespace game_services
