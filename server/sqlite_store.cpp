/*
 * Keeps players and scores in a SQLite file, with one thread for all store writes and pooled
 * connections for reads. createPlayer() and keepBest() hand a job to write() and wait;
 * writerLoop() takes every job waiting and commits them together, so reports arriving at once
 * share one synced commit. The other lookups run on the caller's thread through read().
 * queueMutex_ guards the queue and the stopping flag, and database errors leave both paths as
 * StoreError.
 */
#include "server/sqlite_store.h"

#include <utility>

#include "platform/game_services/board/score_table.h"
#include "platform/game_services/board/sqlite_database.h"

namespace leaderboard_server {

using game_services::Database;
using game_services::DatabaseError;
using game_services::Durability;
using game_services::ScoreTable;
using game_services::Statement;

// An open database with its prepared statements. `db` must stay the first member: the others are
// built from it, and it has to outlive them.
struct SqliteStore::Connection {
    explicit Connection(const std::filesystem::path& path)
        : db(path, Durability::PowerLoss),
          scores(withPlayers(db)),
          addPlayer(db,
                    "INSERT INTO players (name, token_hash) VALUES (?1, ?2)"
                    " ON CONFLICT DO NOTHING RETURNING name"),
          findToken(db, "SELECT name FROM players WHERE token_hash = ?1") {}

    // Called while `scores` is being initialized, so the table exists before the statements that
    // name it are prepared; SQLite cannot prepare a statement on a missing table.
    static Database& withPlayers(Database& db) {
        db.exec(
            "CREATE TABLE IF NOT EXISTS players ("
            " name TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE) WITHOUT ROWID");
        return db;
    }

    // Synced commits: an acknowledged write is on disk.
    Database db;
    ScoreTable scores;
    Statement addPlayer;
    Statement findToken;
};

// A reader connection borrowed from the pool for one call.
class SqliteStore::Lease {
  public:
    // Opening a database may fail on any read that needs a new connection, so the error is
    // translated here as well.
    explicit Lease(SqliteStore& store)
        : store_(store), connection_(store.readers_.take([&store] {
              try {
                  return std::make_unique<Connection>(store.path_);
              } catch (const DatabaseError& e) {
                  throw StoreError(e.what());
              }
          })) {}
    ~Lease() { store_.readers_.give(std::move(connection_)); }
    Connection* operator->() { return connection_.get(); }

  private:
    SqliteStore& store_;
    std::unique_ptr<Connection> connection_;
};

SqliteStore::SqliteStore(std::filesystem::path path) : path_(std::move(path)) {
    try {
        // Opened on the caller's thread, before the writer starts, so an unusable file fails the
        // constructor.
        writer_ = std::make_unique<Connection>(path_);
    } catch (const DatabaseError& e) {
        throw StoreError(e.what());
    }
    writerThread_ = std::thread([this] { writerLoop(); });
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(queueMutex_);
        // Set under the lock, so the change cannot fall between the writer's check of the flag and
        // its going to sleep, which would lose the wake-up.
        stopping_ = true;
    }
    queued_.notify_one();
    writerThread_.join();
}

void SqliteStore::write(const std::function<void(Connection&)>& work) {
    // The queue holds a pointer to this local job, and the job a pointer to `work`. Both stay
    // valid because done.get() keeps this call waiting until the writer has set the result; it
    // also rethrows the job's failure.
    Job job{&work, {}};
    std::future<void> done = job.done.get_future();
    {
        std::lock_guard lock(queueMutex_);
        if (stopping_)
            throw StoreError("the store is closing");
        queue_.push_back(&job);
    }
    queued_.notify_one();
    done.get();
}

void SqliteStore::writerLoop() {
    for (;;) {
        std::vector<Job*> batch;
        {
            std::unique_lock lock(queueMutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Queued work is finished before the writer stops.
            if (queue_.empty())
                return;
            // Takes the whole queue and leaves it empty, so the lock is free during the disk work.
            // Jobs that arrive meanwhile form the next batch.
            batch.swap(queue_);
        }
        std::vector<std::exception_ptr> failures(batch.size());
        try {
            game_services::Transaction transaction(writer_->db);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                // A job that throws is noted in its own slot and the rest of the batch goes on to
                // the commit.
                try {
                    (*batch[i]->work)(*writer_);
                } catch (const std::exception& e) {
                    failures[i] = std::make_exception_ptr(StoreError(e.what()));
                }
            }
            transaction.commit();
        } catch (const std::exception& e) {
            // Without a commit nothing in the batch was stored, so every job fails, including
            // those that had run without error.
            const auto failed = std::make_exception_ptr(StoreError(e.what()));
            for (auto& failure : failures)
                failure = failed;
        }
        // Callers are released only after the commit, so none reports success for an unsaved
        // write. Once its result is set, a job may be gone and must not be touched again.
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (failures[i])
                batch[i]->done.set_exception(failures[i]);
            else
                batch[i]->done.set_value();
        }
    }
}

// Returns whatever `fn` returns. That must be a value of its own, since the connection goes back
// to the pool on return.
template <class Fn>
auto SqliteStore::read(Fn&& fn) {
    Lease connection(*this);
    try {
        return fn(*connection.operator->());
    } catch (const DatabaseError& e) {
        throw StoreError(e.what());
    }
}

bool SqliteStore::createPlayer(const std::string& player, const std::string& tokenHash) {
    bool created = false;
    // Runs on the writer thread but writes to this function's locals, which is sound because
    // write() waits for it.
    write([&](Connection& c) {
        c.addPlayer.bind(1, player).bind(2, tokenHash);
        // RETURNING yields a row only when the insert took place, so this is false when the name
        // or the hash is already there.
        created = c.addPlayer.step();
        c.addPlayer.reset();
    });
    return created;
}

std::optional<std::string> SqliteStore::playerOfToken(const std::string& tokenHash) {
    return read([&](Connection& c) -> std::optional<std::string> {
        c.findToken.bind(1, tokenHash);
        std::optional<std::string> player;
        if (c.findToken.step())
            player = c.findToken.columnText(0);
        // Comes after columnText, as a reset ends the current row. SQLite also refuses new
        // bindings on a statement that was stepped and not reset.
        c.findToken.reset();
        return player;
    });
}

std::int64_t SqliteStore::keepBest(const std::string& board, const std::string& player,
                                   std::int64_t score) {
    std::int64_t best = 0;
    write([&](Connection& c) { best = c.scores.keepBest(board, player, score); });
    return best;
}

std::vector<BoardEntry> SqliteStore::top(const std::string& board, int count) {
    return read([&](Connection& c) { return c.scores.top(board, count); });
}

std::optional<Standing> SqliteStore::standing(const std::string& board, const std::string& player) {
    return read([&](Connection& c) { return c.scores.standing(board, player); });
}

bool SqliteStore::healthy() {
    try {
        // Runs a real query, so opening the file and reading from it are both tried; whether a row
        // is found makes no difference.
        return read([](Connection& c) {
            c.findToken.bind(1, std::string_view{});
            c.findToken.step();
            c.findToken.reset();
            return true;
        });
    } catch (const StoreError&) {
        return false;
    }
}

std::string SqliteStore::describe() const {
    return "SQLite " + path_.string();
}

}  // namespace leaderboard_server
