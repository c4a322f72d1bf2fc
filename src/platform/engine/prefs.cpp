/*
 * Keeps preferences in a map and carries changes to SQLite. Setters and deletes alter values_
 * first, note the key in changed_ (or set clearAll_), then call flush, which decides from the
 * batch depth and saving_ whether writeChanges runs now. Both records are emptied once a write
 * succeeds, so after a failure the next attempt sends everything still owed. Getters look only at
 * values_ and work the same in every saving state.
 */
#include "platform/engine/prefs.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/engine/detail/prefs_connection.h"
#include "platform/engine/log.h"

namespace engine {

namespace {
// No timer drives retries: a later write, the end of a batch or the destructor has to call flush.
constexpr auto kRetryEvery = std::chrono::seconds(5);
}  // namespace

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(store) {
    ++store_.batchDepth_;
}

PreferenceStore::Batch::~Batch() {
    // Batches nest by count, so an inner one ending at depth 1 writes nothing.
    if (--store_.batchDepth_ == 0)
        store_.flush(false);
}

std::filesystem::path PreferenceStore::defaultPath() {
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is ignored and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::current_path();
    }
    return base / "corvane" / "prefs.sqlite";
}

std::unique_ptr<PreferenceStore> PreferenceStore::openDefault() {
    const auto path = defaultPath();
    std::error_code ignored;  // a folder that cannot be made is reported by the store
    std::filesystem::create_directories(path.parent_path(), ignored);
    return std::make_unique<PreferenceStore>(path);
}

PreferenceStore::PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {
    open();
}

PreferenceStore::~PreferenceStore() {
    if (saving_ == Saving::Retrying) {
        // Passing true skips the retry delay, as this is the last chance to save. Success sets
        // saving_ to On, which silences the report below.
        flush(true);
        if (saving_ == Saving::Retrying && db_) {
            // A pending clear counts as one change: deleteAll followed by two new keys reports 3.
            const std::size_t unsaved = changed_.size() + (clearAll_ ? 1 : 0);
            log("Preference store " + path_.string() + ": " + std::to_string(unsaved) +
                (unsaved == 1 ? " change" : " changes") + " of this session could not be saved (" +
                db_->lastError + ")");
        }
    }
    // The connection closes before the lock file does, so the lock covers the last database
    // access.
    db_.reset();
    if (lockFd_ >= 0)
        ::close(lockFd_);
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
    // SQLite turns a bound NaN into NULL, so it could not be read back as a float.
    if (std::isnan(value)) {
        log("Preference '" + key + "' is not set: NaN is not a number the store keeps");
        return;
    }
    write(key, value);
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    write(key, value);
}

void PreferenceStore::write(const std::string& key, const Stored& value) {
    values_[key] = value;
    // Only the key is noted; the value is looked up when writing, so setting a key twice in a
    // batch stores just the last value.
    changed_.insert(key);
    flush(false);
}

void PreferenceStore::deleteKey(const std::string& key) {
    values_.erase(key);
    // A key in changed_ but missing from values_ tells writeChanges to delete its row.
    changed_.insert(key);
    flush(false);
}

void PreferenceStore::deleteAll() {
    values_.clear();
    // Clearing every row covers earlier changes; keys set afterwards are noted anew and written
    // after the clear.
    changed_.clear();
    clearAll_ = true;
    flush(false);
}

void PreferenceStore::flush(bool evenIfRecent) {
    if (batchDepth_ > 0 || (changed_.empty() && !clearAll_))
        return;
    if (saving_ == Saving::InUse || saving_ == Saving::Off) {
        // Nothing will be saved in these states, so the records are dropped rather than left to
        // grow; values_ stays as it is.
        changed_.clear();
        clearAll_ = false;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (saving_ == Saving::Retrying) {
        // After an attempt at 10 s, a write at 13 s stays in memory and one at 15 s tries again.
        if (!evenIfRecent && now - lastAttempt_ < kRetryEvery)
            return;
        // A fresh connection: the file may have become writable again.
        lastAttempt_ = now;
        db_ = std::make_unique<Connection>();
        // Failing here leaves saving_ at Retrying and the changes pending.
        if (!db_->open(path_.string(), SQLITE_OPEN_READWRITE) || !prepareWrites())
            return;
    }
    lastAttempt_ = now;
    if (writeChanges()) {
        if (saving_ == Saving::Retrying)
            log("Preference store " + path_.string() + " saves again");
        saving_ = Saving::On;
    } else if (saving_ == Saving::On) {
        stopSaving(Saving::Retrying, "Preference store " + path_.string() + " cannot be saved (" +
                                         db_->lastError +
                                         "); playing on, keeping the changes and trying again");
    }
}

bool PreferenceStore::writeChanges() {
    Connection& c = *db_;
    // A lone statement is its own transaction in SQLite, so BEGIN and COMMIT are needed only for
    // several statements or a clear.
    const bool oneStatement = changed_.size() == 1 && !clearAll_;
    if (!oneStatement && !c.exec("BEGIN IMMEDIATE"))
        return false;
    const auto rollBack = [&] {
        if (!oneStatement)
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (clearAll_ && !c.exec("DELETE FROM prefs"))
        return rollBack();
    for (const std::string& key : changed_) {
        const auto it = values_.find(key);
        sqlite3_stmt* statement = it == values_.end() ? c.remove : c.upsert;
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            if (const auto* i = std::get_if<std::int32_t>(&it->second)) {
                sqlite3_bind_int(statement, 2, detail::kInt);
                sqlite3_bind_int(statement, 3, *i);
            } else if (const auto* f = std::get_if<float>(&it->second)) {
                sqlite3_bind_int(statement, 2, detail::kFloat);
                sqlite3_bind_double(statement, 3, *f);
            } else {
                // A blob keeps every byte, NUL included.
                const auto& s = std::get<std::string>(it->second);
                sqlite3_bind_int(statement, 2, detail::kString);
                sqlite3_bind_blob(statement, 3, s.data(), static_cast<int>(s.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        const int status = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (status != SQLITE_DONE) {
            // Resetting a failed statement keeps its error code on the connection, so it can still
            // be read here.
            c.failed(sqlite3_extended_errcode(c.db));
            return rollBack();
        }
    }
    if (!oneStatement && !c.exec("COMMIT"))
        return rollBack();
    changed_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace engine
