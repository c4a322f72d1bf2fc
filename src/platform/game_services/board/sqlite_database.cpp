/*
 * Gives a SQLite connection, its prepared statements and a transaction owners that release them,
 * and reports failures as DatabaseError with the path and SQLite's reason. Statements and
 * transactions hold a reference to their Database, so it must outlive their use. A statement is
 * bound, stepped, read and reset before it is used again.
 */
#include "platform/game_services/board/sqlite_database.h"

#include <sqlite3.h>

#include <system_error>

namespace game_services {

namespace {

[[noreturn]] void fail(sqlite3* db, const std::filesystem::path& path, const std::string& what) {
    throw DatabaseError(path.string() + ": " + what + ": " +
                        (db ? sqlite3_errmsg(db) : "no memory"));
}

}  // namespace

Database::Database(const std::filesystem::path& path, Durability durability) : path_(path) {
    // A failure to create the folder is not reported here; if the folder is missing, the open
    // below fails and throws.
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually provides a handle even when opening fails. The message is copied first
        // because closing frees it, and the handle must be closed all the same.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "no memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(path.string() + ": cannot open: " + message);
    }
    // Waits up to five seconds for another connection's lock before giving up as busy.
    sqlite3_busy_timeout(db_, 5000);
    try {
        exec("PRAGMA journal_mode=WAL");
        exec(durability == Durability::PowerLoss ? "PRAGMA synchronous=FULL"
                                                 : "PRAGMA synchronous=NORMAL");
    } catch (...) {
        // A constructor that throws never reaches its destructor, so the connection is closed
        // here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Database::~Database() {
    sqlite3_close_v2(db_);
}

void Database::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return;
    const std::string reason = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw DatabaseError(path_.string() + ": " + reason);
}

Statement::Statement(Database& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
        SQLITE_OK) {
        fail(db.handle(), db.path(), "cannot prepare a statement");
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end after this call. The length
    // is passed because a view need not be zero-terminated.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        fail(db_.handle(), db_.path(), "cannot bind a value");
    }
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        fail(db_.handle(), db_.path(), "cannot bind a value");
    return *this;
}

bool Statement::step() {
    const int status = sqlite3_step(stmt_);
    if (status == SQLITE_ROW)
        return true;
    if (status == SQLITE_DONE)
        return false;
    // The reason is copied before reset() makes further SQLite calls; the reset leaves the
    // statement reusable after the exception.
    const std::string reason = sqlite3_errmsg(db_.handle());
    reset();
    throw DatabaseError(db_.path().string() + ": " + reason);
}

std::int64_t Statement::columnInt(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

std::string Statement::columnText(int index) const {
    const auto* text = sqlite3_column_text(stmt_, index);
    // SQLite owns this text only until the next step or reset, so it is copied; a NULL column
    // becomes an empty string.
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)))
                : std::string();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

Transaction::Transaction(Database& db) : db_(db) {
    // IMMEDIATE takes the write lock at once, so reads made inside cannot be overtaken by another
    // writer before the first write.
    db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // Calls SQLite directly because exec() could throw from a destructor.
    if (open_)
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    db_.exec("COMMIT");
    // Reached only if COMMIT succeeded; otherwise the destructor still rolls back.
    open_ = false;
}

}  // namespace game_services
