/*
 * Does the work of each leaderboard call at once, on the caller's thread, and posts the result to
 * the main-thread queue, so no callback runs inside the call that asked for it. If the constructor
 * cannot open the database, table_ stays null and later calls answer with failure.
 */
#include "platform/game_services/local_backend.h"

#include <utility>

#include "platform/engine/log.h"
#include "platform/game_services/board/score_table.h"
#include "platform/game_services/board/sqlite_database.h"

namespace game_services {

LocalBackend::LocalBackend(const std::filesystem::path& path,
                           std::shared_ptr<engine::MainThreadQueue> queue)
    : queue_(std::move(queue)) {
    try {
        db_ = std::make_unique<Database>(path, Durability::ProcessCrash);
        table_ = std::make_unique<ScoreTable>(*db_);
    } catch (const DatabaseError& e) {
        // The table was built on *db_, so it goes first.
        table_.reset();
        db_.reset();
        failure_ = e.what();
        engine::log("GameServices: the leaderboard on this machine is unavailable: " + failure_);
    }
}

LocalBackend::~LocalBackend() = default;

void LocalBackend::signIn(const std::string&, const std::string&,
                          std::function<void(SignInResult)> done) {
    // Sign-in succeeds exactly when the table was opened. The token is left empty, so
    // GameServicesState stores none.
    SignInResult result{table_ != nullptr, {}, failure_};
    queue_->post([done = std::move(done), result] { done(result); });
}

void LocalBackend::report(const std::string& board, const std::string& player, const std::string&,
                          std::int64_t score, std::function<void(bool)> done) {
    bool stored = false;
    if (table_) {
        try {
            table_->keepBest(board, player, score);
            // Reached only if keepBest() did not throw; after an error the callback gets false.
            stored = true;
        } catch (const DatabaseError& e) {
            engine::log(std::string("GameServices: ") + e.what());
        }
    }
    queue_->post([done = std::move(done), stored] { done(stored); });
}

void LocalBackend::fetch(const std::string& board, const std::string& player, int count,
                         std::function<void(BoardView)> done) {
    BoardView view;
    view.reason = failure_;
    if (table_) {
        try {
            view.top = table_->top(board, count);
            view.own = table_->standing(board, player);
            // Set after both queries, so an error in either one leaves the board marked as
            // unreachable, with the error as its reason.
            view.reachable = true;
        } catch (const DatabaseError& e) {
            view.reason = e.what();
        }
    }
    queue_->post([done = std::move(done), view = std::move(view)] { done(view); });
}

}  // namespace game_services
