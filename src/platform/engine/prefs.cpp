#include "platform/engine/prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/engine/log.h"

namespace engine {

namespace {
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"
    "  value NOT NULL)";

bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}
}  // namespace

std::filesystem::path PreferenceStore::defaultPath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::current_path();
    }
    return base / "corvane" / "prefs.sqlite";
}

PreferenceStore::PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {
    if (open())
        return;
    if (!open()) {
        log("Preference store " + path_.string() +
            " cannot be opened; this session's settings will not be kept");
    }
}

PreferenceStore::~PreferenceStore() {
    close();
}

bool PreferenceStore::open() {
    values_.clear();
    std::error_code ignored;
    if (path_.has_parent_path())
        std::filesystem::create_directories(path_.parent_path(), ignored);
    std::string error;
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        setAsideDamaged(error);
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // WAL with NORMAL sync: a commit is in the journal file when it returns,
    // so it survives the process being killed.
    if (!exec(db_, "PRAGMA journal_mode=WAL", error) ||
        !exec(db_, "PRAGMA synchronous=NORMAL", error) || !exec(db_, kSchema, error)) {
        setAsideDamaged(error);
        return false;
    }
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict = "no answer";
    if (check && sqlite3_step(check) == SQLITE_ROW) {
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
    if (verdict != "ok") {
        setAsideDamaged("integrity check: " + verdict);
        return false;
    }

    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) !=
        SQLITE_OK) {
        setAsideDamaged(sqlite3_errmsg(db_));
        return false;
    }
    int status;
    while ((status = sqlite3_step(all)) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        switch (sqlite3_column_int(all, 1)) {
            case kInt:
                values_[key] = static_cast<std::int32_t>(sqlite3_column_int(all, 2));
                break;
            case kFloat:
                values_[key] = static_cast<float>(sqlite3_column_double(all, 2));
                break;
            default:
                values_[key] =
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(all, 2)));
        }
    }
    sqlite3_finalize(all);
    if (status != SQLITE_DONE) {
        values_.clear();
        setAsideDamaged(sqlite3_errmsg(db_));
        return false;
    }

    sqlite3_prepare_v2(
        db_,
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        -1, &upsert_, nullptr);
    sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr);
    return upsert_ && remove_;
}

void PreferenceStore::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

void PreferenceStore::setAsideDamaged(const std::string& reason) {
    close();
    if (!setAside_.empty())
        return;  // already tried once: give up on the file
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) {
        setAside_ = path_;  // nothing to move; do not try again
        return;
    }
    setAside_ = path_.string() + ".damaged-" + timestamp();
    std::filesystem::rename(path_, setAside_, error);
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path side = path_.string() + suffix;
        std::error_code sideError;
        if (std::filesystem::exists(side, sideError)) {
            std::filesystem::rename(side, setAside_.string() + suffix, sideError);
        }
    }
    log("Preference store " + path_.string() + " is damaged (" + reason + "); moved it to " +
        setAside_.string() + " and started a fresh one");
}

std::int32_t PreferenceStore::getInt(const std::string& key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : fallback;
}

float PreferenceStore::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

bool PreferenceStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PreferenceStore::setInt(const std::string& key, std::int32_t value) {
    write(key, value);
}

void PreferenceStore::setFloat(const std::string& key, float value) {
    write(key, value);
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    write(key, value);
}

void PreferenceStore::write(const std::string& key, const Stored& value) {
    values_[key] = value;
    if (!upsert_)
        return;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, kInt);
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert_, 2, kFloat);
        sqlite3_bind_double(upsert_, 3, *f);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kString);
        sqlite3_bind_text(upsert_, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        log("Preference '" + key + "' could not be saved: " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(upsert_);
}

void PreferenceStore::deleteKey(const std::string& key) {
    values_.erase(key);
    if (!remove_)
        return;
    sqlite3_reset(remove_);
    sqlite3_bind_text(remove_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(remove_) != SQLITE_DONE) {
        log("Preference '" + key + "' could not be removed: " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(remove_);
}

void PreferenceStore::deleteAll() {
    values_.clear();
    if (!db_)
        return;
    std::string error;
    if (!exec(db_, "DELETE FROM prefs", error))
        log("Preferences could not be cleared: " + error);
}

}  // namespace engine
