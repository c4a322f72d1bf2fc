#include "platform/engine/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/engine/detail/prefs_journal_check.h"
#include "platform/engine/log.h"

namespace engine {

namespace {

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

constexpr auto kRetryEvery = std::chrono::seconds(5);

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"
    "  value NOT NULL)";

const char* const kStartsFromDefaults = "; this session starts from defaults and saves nothing";

// SQLite's own verdict that the file is not a sound database. Everything else
// (full disk, I/O, locks, permissions) says nothing about the file's content.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// `base`, or `base-2`, `base-3`... whichever is not taken yet.
std::filesystem::path freeName(const std::string& base) {
    std::filesystem::path candidate = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(candidate, error); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// A text or blob column as bytes, NUL included.
std::string bytesOf(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_type(statement, column) == SQLITE_BLOB
                           ? sqlite3_column_blob(statement, column)
                           : sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
}

// `path` for a "file:" URI: the characters a URI gives a meaning escaped.
std::string uriPath(const std::filesystem::path& path) {
    std::string out;
    for (const char c : std::filesystem::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[(c >> 4) & 0xf];
            out += kHex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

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

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(store) {
    ++store_.batchDepth_;
}

PreferenceStore::Batch::~Batch() {
    if (--store_.batchDepth_ == 0)
        store_.flush(false);
}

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
        flush(true);
        if (saving_ == Saving::Retrying && db_) {
            const std::size_t unsaved = changed_.size() + (clearAll_ ? 1 : 0);
            log("Preference store " + path_.string() + ": " + std::to_string(unsaved) +
                (unsaved == 1 ? " change" : " changes") + " of this session could not be saved (" +
                db_->lastError + ")");
        }
    }
    db_.reset();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void PreferenceStore::open() {
    const std::string name = "Preference store " + path_.string();
    const std::filesystem::path folder =
        path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        stopSaving(Saving::Off, name + ": its folder does not exist" + kStartsFromDefaults);
        return;
    }
    const auto status = std::filesystem::status(path_, error);
    const bool exists = std::filesystem::exists(status);
    if (exists && !std::filesystem::is_regular_file(status)) {
        stopSaving(Saving::Off, name + " is not a regular file" + kStartsFromDefaults);
        return;
    }

    // The lock lives in a file of its own: closing any descriptor of the
    // database file would drop SQLite's own locks on it.
    const std::string lockPath = path_.string() + ".lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0)
        lockFd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    inUse_ = lockFd_ >= 0 && flock(lockFd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;

    if (exists && std::filesystem::file_size(path_, error) == 0 && !error)
        log(name + " is empty (0 bytes): there is no saved progress in it; starting fresh");
    const std::filesystem::path journal = path_.string() + "-wal";
    if (!inUse_) {
        if (const auto damage = detail::journalDamage(journal)) {
            const auto copy = freeName(journal.string() + ".damaged-" + timestamp());
            std::filesystem::copy_file(journal, copy, error);
            log(name + ": its journal " + journal.string() + " is damaged (" + *damage + "); " +
                (error ? "it could not be copied aside (" + error.message() + ")"
                       : "kept a copy at " + copy.string()));
        }
    }

    auto problem =
        connect(inUse_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path_);
    const bool noJournal = std::filesystem::file_size(journal, error) == 0 || error;
    const int primary = problem ? problem->code & 0xff : SQLITE_OK;
    if (problem && !isDamage(problem->code) && primary != SQLITE_BUSY && primary != SQLITE_LOCKED &&
        !inUse_ && exists && noJournal) {
        // A folder that takes no new files: read the file as it stands (with
        // no journal beside it, nothing is missed) and keep trying to save.
        if (!connect(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                     "file:" + uriPath(path_) + "?immutable=1")) {
            stopSaving(Saving::Retrying, name + " cannot be written (" + problem->text +
                                             "); playing on from its saved values, keeping the "
                                             "changes and trying again");
            return;
        }
    }
    if (problem) {
        if (isDamage(problem->code)) {
            setAsideDamaged(problem->text);
        } else {
            stopSaving(Saving::Off,
                       name + " cannot be read (" + problem->text + ")" + kStartsFromDefaults);
        }
        return;
    }
    if (inUse_) {
        stopSaving(Saving::InUse,
                   name +
                       " is in use by another Corvane; this one plays from its saved values and "
                       "saves nothing");
        return;
    }
    startSaving();
}

void PreferenceStore::startSaving() {
    saving_ = Saving::On;
    if (!prepareWrites()) {
        stopSaving(Saving::Retrying, "Preference store " + path_.string() + " cannot be saved (" +
                                         db_->lastError +
                                         "); playing on, keeping the changes and trying again");
    }
}

std::optional<PreferenceStore::Problem> PreferenceStore::connect(int flags,
                                                                 const std::string& target) {
    values_.clear();
    db_ = std::make_unique<Connection>();
    if (!db_->open(target, flags))
        return Problem{db_->lastCode, db_->lastError};
    sqlite3* db = db_->db;
    const auto stepError = [db](sqlite3_stmt* statement) {
        sqlite3_finalize(statement);
        return Problem{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    };

    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr) != SQLITE_OK ||
        sqlite3_step(check) != SQLITE_ROW)
        return stepError(check);
    const std::string verdict = bytesOf(check, 0);
    sqlite3_finalize(check);
    if (verdict != "ok")
        return Problem{SQLITE_CORRUPT, "integrity check: " + verdict};

    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) !=
        SQLITE_OK) {
        // A database without the table (a fresh file) has nothing to load.
        if (std::strstr(sqlite3_errmsg(db), "no such table"))
            return std::nullopt;
        return stepError(all);
    }
    int status;
    while ((status = sqlite3_step(all)) == SQLITE_ROW) {
        if (auto broken = readRow(all)) {
            sqlite3_finalize(all);
            values_.clear();
            return Problem{SQLITE_CORRUPT, "a row breaks the schema: " + *broken};
        }
    }
    if (status != SQLITE_DONE) {
        values_.clear();
        return stepError(all);
    }
    sqlite3_finalize(all);
    return std::nullopt;
}

std::optional<std::string> PreferenceStore::readRow(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT)
        return "a key that is not a text";
    const std::string key = bytesOf(row, 0);
    const int valueType = sqlite3_column_type(row, 2);
    const sqlite3_int64 kind =
        sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
    if (kind == kInt && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return "'" + key + "' holds an integer beyond 32 bits";
        values_[key] = static_cast<std::int32_t>(value);
    } else if (kind == kFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
        values_[key] = static_cast<float>(sqlite3_column_double(row, 2));
    } else if (kind == kString && (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB)) {
        values_[key] = bytesOf(row, 2);
    } else if (kind < kInt || kind > kString) {
        return "'" + key + "' has no known kind";
    } else {
        return "'" + key + "' holds " +
               std::string(valueType == SQLITE_NULL ? "no value" : "a value not of its kind");
    }
    return std::nullopt;
}

bool PreferenceStore::prepareWrites() {
    Connection& c = *db_;
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        c.lastCode = SQLITE_READONLY;
        c.lastError = "the file is read-only";
        return false;
    }
    // WAL with NORMAL sync: a commit is in the journal file when it returns,
    // so it survives the process being killed.
    if (!c.exec("PRAGMA journal_mode=WAL") || !c.exec("PRAGMA synchronous=NORMAL") ||
        !c.exec(kSchema))
        return false;
    if (sqlite3_prepare_v2(
            c.db,
            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) "
            "DO UPDATE SET kind = excluded.kind, value = excluded.value",
            -1, &c.upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(c.db, "DELETE FROM prefs WHERE key = ?1", -1, &c.remove, nullptr) !=
            SQLITE_OK)
        return c.failed(sqlite3_extended_errcode(c.db));
    return true;
}

void PreferenceStore::setAsideDamaged(const std::string& reason) {
    const std::string name = "Preference store " + path_.string();
    db_.reset();
    values_.clear();
    if (!setAside_.empty()) {
        stopSaving(Saving::Off, name + " is damaged again (" + reason + ")" + kStartsFromDefaults);
        return;
    }
    if (inUse_) {
        stopSaving(Saving::Off, name + " is damaged (" + reason +
                                    ") and another Corvane has it open, so it stays" +
                                    kStartsFromDefaults);
        return;
    }
    const auto target = freeName(path_.string() + ".damaged-" + timestamp());
    std::error_code error;
    std::filesystem::rename(path_, target, error);
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path side = path_.string() + suffix;
        std::error_code sideError;
        if (!error && std::filesystem::exists(side, sideError)) {
            std::filesystem::rename(side, target.string() + suffix, error);
            if (error && std::filesystem::remove(side, sideError))
                error.clear();  // a journal left behind would be replayed into the fresh store
        }
    }
    if (error) {
        stopSaving(Saving::Off, name + " is damaged (" + reason +
                                    ") and could not be moved aside (" + error.message() + ")" +
                                    kStartsFromDefaults);
        return;
    }
    setAside_ = target;
    log(name + " is damaged (" + reason + "); moved it to " + target.string() +
        " and started a fresh one");
    if (const auto problem = connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path_)) {
        stopSaving(Saving::Off,
                   name + " cannot be created (" + problem->text + ")" + kStartsFromDefaults);
        return;
    }
    startSaving();
}

void PreferenceStore::stopSaving(Saving why, const std::string& line) {
    saving_ = why;
    log(line);
    if (why != Saving::Retrying)
        db_.reset();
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
    changed_.insert(key);
    flush(false);
}

void PreferenceStore::deleteKey(const std::string& key) {
    values_.erase(key);
    changed_.insert(key);
    flush(false);
}

void PreferenceStore::deleteAll() {
    values_.clear();
    changed_.clear();
    clearAll_ = true;
    flush(false);
}

void PreferenceStore::flush(bool evenIfRecent) {
    if (batchDepth_ > 0 || (changed_.empty() && !clearAll_))
        return;
    if (saving_ == Saving::InUse || saving_ == Saving::Off) {
        changed_.clear();
        clearAll_ = false;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (saving_ == Saving::Retrying) {
        if (!evenIfRecent && now - lastAttempt_ < kRetryEvery)
            return;
        // A fresh connection: the file may have become writable again.
        lastAttempt_ = now;
        db_ = std::make_unique<Connection>();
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
                sqlite3_bind_int(statement, 2, kInt);
                sqlite3_bind_int(statement, 3, *i);
            } else if (const auto* f = std::get_if<float>(&it->second)) {
                sqlite3_bind_int(statement, 2, kFloat);
                sqlite3_bind_double(statement, 3, *f);
            } else {
                // A blob keeps every byte, NUL included.
                const auto& s = std::get<std::string>(it->second);
                sqlite3_bind_int(statement, 2, kString);
                sqlite3_bind_blob(statement, 3, s.data(), static_cast<int>(s.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        const int status = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (status != SQLITE_DONE) {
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
