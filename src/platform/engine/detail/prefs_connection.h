#pragma once
// Inside the preference store: its SQLite connection and the kinds of value
// its rows hold. Only the store's own sources include this.

#include <sqlite3.h>

#include <string>

#include "platform/engine/prefs.h"

namespace engine {

namespace detail {
enum PrefsKind { kInt = 0, kFloat = 1, kString = 2 };
}  // namespace detail

// One SQLite connection with the statements that write.
class PreferenceStore::Connection {
  public:
    ~Connection() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_close(db);
    }

    // Opens the file; false with the error kept when SQLite refuses.
    bool open(const std::string& target, int flags) {
        if (sqlite3_open_v2(target.c_str(), &db, flags, nullptr) != SQLITE_OK)
            return failed(db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        return true;
    }

    bool exec(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ||
               failed(sqlite3_extended_errcode(db));
    }

    bool failed(int code) {
        lastCode = code;
        lastError = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        return false;
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    int lastCode = SQLITE_OK;
    std::string lastError;
};

}  // namespace engine
