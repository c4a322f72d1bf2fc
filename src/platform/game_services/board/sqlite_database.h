#pragma once
// A small owner of one SQLite connection and its prepared statements, for the
// leaderboard tables of the game-services platform and of the leaderboard
// server. Values are always bound, never written into SQL text.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace game_services {

class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How a write reaches the disk before its commit returns.
enum class Durability {
    // Safe when the process is killed (the operating system holds the write).
    ProcessCrash,
    // Also safe when the machine loses power (the journal is synced).
    PowerLoss,
};

class Database {
  public:
    // Opens or creates the file (its folder too), in WAL mode. Throws
    // DatabaseError naming the path.
    Database(const std::filesystem::path& path, Durability durability);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const char* sql);
    sqlite3* handle() const { return db_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in the SQL text (?1, ?2 ...).
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, std::int64_t value);
    // True while a row is available; throws DatabaseError on failure.
    bool step();
    std::int64_t columnInt(int index) const;
    std::string columnText(int index) const;
    // Ready for the next use, bindings cleared.
    void reset();

  private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs the statements between construction and commit() as one transaction;
// rolls back when left without commit.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    void commit();

  private:
    Database& db_;
    bool open_ = true;
};

}  // namespace game_services
