/*
 * Stores one row per board and player and answers ranking queries from it. Four statements are
 * prepared once and reused: each use binds values, steps, reads any columns and only then resets,
 * because the reset ends access to the row. keepBest() and standing() both read through
 * storedBest(), while top() leaves ranking to rankFromTop().
 */
#include "platform/game_services/board/score_table.h"

#include <string>
#include <utility>

namespace game_services {

namespace {

// Called inside the first member's initialiser, because the table must exist before any statement
// naming it can be prepared; upsert_ must therefore stay the first member. The index matches the
// order top() asks for.
Database& withSchema(Database& db) {
    db.exec(
        "CREATE TABLE IF NOT EXISTS best_scores ("
        " board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,"
        " PRIMARY KEY (board, player)) WITHOUT ROWID;"
        "CREATE INDEX IF NOT EXISTS best_scores_by_rank"
        " ON best_scores (board, score DESC, player DESC);");
    return db;
}

}  // namespace

ScoreTable::ScoreTable(Database& db)
    : upsert_(withSchema(db),
              "INSERT INTO best_scores (board, player, score) VALUES (?1, ?2, ?3)"
              " ON CONFLICT (board, player) DO UPDATE SET score = excluded.score"
              " WHERE excluded.score > best_scores.score"),
      best_(db, "SELECT score FROM best_scores WHERE board = ?1 AND player = ?2"),
      top_(db,
           "SELECT player, score FROM best_scores WHERE board = ?1"
           " ORDER BY score DESC, player DESC LIMIT ?2"),
      higher_(db, "SELECT COUNT(*) FROM best_scores WHERE board = ?1 AND score > ?2") {}

std::int64_t ScoreTable::keepBest(std::string_view board, std::string_view player,
                                  std::int64_t score) {
    // The update applies only to a higher score: with 500 stored, 300 changes nothing and the read
    // below returns 500.
    upsert_.bind(1, board).bind(2, player).bind(3, score);
    upsert_.step();
    upsert_.reset();
    return storedBest(board, player).value_or(0);
}

std::optional<std::int64_t> ScoreTable::storedBest(std::string_view board,
                                                   std::string_view player) {
    best_.bind(1, board).bind(2, player);
    std::optional<std::int64_t> best;
    if (best_.step())
        best = best_.columnInt(0);
    best_.reset();
    return best;
}

std::vector<BoardEntry> ScoreTable::top(std::string_view board, int count) {
    std::vector<std::pair<std::string, std::int64_t>> listing;
    top_.bind(1, board).bind(2, std::int64_t{count});
    while (top_.step())
        listing.emplace_back(top_.columnText(0), top_.columnInt(1));
    top_.reset();
    return rankFromTop(std::move(listing));
}

std::optional<Standing> ScoreTable::standing(std::string_view board, std::string_view player) {
    const std::optional<std::int64_t> best = storedBest(board, player);
    if (!best)
        return std::nullopt;
    higher_.bind(1, board).bind(2, *best);
    // COUNT without grouping yields exactly one row, even when nobody is above, so the result
    // needs no test.
    higher_.step();
    const std::int64_t above = higher_.columnInt(0);
    higher_.reset();
    // Only strictly higher scores count, so two players tied below three others both get rank 4,
    // as in rankFromTop().
    return Standing{above + 1, *best};
}

}  // namespace game_services
