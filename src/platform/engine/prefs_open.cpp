// Opening the preference store: its folder and file, the lock, the journal
// check, loading every row, and what to do with a store that is not fine.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/engine/detail/prefs_connection.h"
#include "platform/engine/detail/prefs_journal_check.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

namespace engine {

namespace {

using detail::kFloat;
using detail::kInt;
using detail::kString;

// `value` has no declared type, so SQLite keeps integers, floats, texts and blobs as they were
// bound, and readRow can compare the stored type with `kind`.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"
    "  value NOT NULL)";

const char* const kStartsFromDefaults = "; this session starts from defaults and saves nothing";

// SQLite's own verdict that the file is not a sound database. Everything else
// (full disk, I/O, locks, permissions) says nothing about the file's content.
bool isDamage(int code) {
    // Extended result codes keep the primary code in their low byte: 267 is 11 (SQLITE_CORRUPT)
    // with a detail in the higher bits.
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
    // The pointer is fetched before the size because sqlite3_column_text may convert the value,
    // and the byte count must describe the converted form. A zero-length blob comes back as a null
    // pointer and becomes an empty string.
    const void* data = sqlite3_column_type(statement, column) == SQLITE_BLOB
                           ? sqlite3_column_blob(statement, column)
                           : sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
}

// `path` for a "file:" URI: the characters a URI gives a meaning escaped.
std::string uriPath(const std::filesystem::path& path) {
    // '?' (0x3F) becomes "%3F". '%' is escaped as well, so a name that already contains "%3F" is
    // not decoded into another one. The path is made absolute first, since the caller puts it
    // straight after "file:".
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

// Runs from the cheapest refusals to the real work: folder and file type, lock, journal check,
// then connect(), which fills values_. The result decides the saving state: a sound store goes on
// to startSaving(), a damaged one to setAsideDamaged(), and the other endings go through
// stopSaving().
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
    // flock works on a read-only descriptor too, so a lock file that cannot be written can still
    // be locked. If neither open succeeds, lockFd_ stays negative and inUse_ is false.
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0)
        lockFd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    // LOCK_NB makes flock return at once, and EWOULDBLOCK alone means that someone else holds the
    // lock. Other flock errors do not mark the store as in use.
    inUse_ = lockFd_ >= 0 && flock(lockFd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;

    // SQLite accepts a zero-byte file as a new database, so connect() reports no problem for it;
    // this line is what tells the user.
    if (exists && std::filesystem::file_size(path_, error) == 0 && !error)
        log(name + " is empty (0 bytes): there is no saved progress in it; starting fresh");
    const std::filesystem::path journal = path_.string() + "-wal";
    // This must come before connect(): SQLite replays a journal up to its first bad frame and may
    // then reset or delete it, taking the evidence along. With the store in use the check is
    // skipped, as the other process may be in the middle of a write.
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
    // file_size sets `error` for a missing journal, so both a missing and an empty one count as
    // none. The left operand runs first, which is why `error` is fresh when it is read.
    const bool noJournal = std::filesystem::file_size(journal, error) == 0 || error;
    const int primary = problem ? problem->code & 0xff : SQLITE_OK;
    // Busy and locked are left out because someone may be changing the file, while immutable=1
    // tells SQLite that it cannot change and needs no locks. A journal with content rules this out
    // too, since an immutable open would ignore it.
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
        // `problem` still describes the first attempt, even if the immutable one has failed since.
        if (isDamage(problem->code)) {
            setAsideDamaged(problem->text);
        } else {
            stopSaving(Saving::Off,
                       name + " cannot be read (" + problem->text + ")" + kStartsFromDefaults);
        }
        return;
    }
    // Reached once the values are loaded: stopSaving() closes the connection but leaves values_ in
    // place to play from.
    if (inUse_) {
        stopSaving(Saving::InUse,
                   name +
                       " is in use by another Corvane; this one plays from its saved values and "
                       "saves nothing");
        return;
    }
    startSaving();
}

// Needs a connection that connect() has opened. When preparing fails, the state becomes Retrying,
// which keeps both the connection and the loaded values.
void PreferenceStore::startSaving() {
    saving_ = Saving::On;
    if (!prepareWrites()) {
        stopSaving(Saving::Retrying, "Preference store " + path_.string() + " cannot be saved (" +
                                         db_->lastError +
                                         "); playing on, keeping the changes and trying again");
    }
}

// Replaces the connection and reloads values_ from nothing. Returns no Problem on success, which
// includes a database without the table. On failure values_ is left empty, so half-loaded
// preferences are not used, while db_ still holds the failed connection until the caller drops or
// replaces it.
std::optional<PreferenceStore::Problem> PreferenceStore::connect(int flags,
                                                                 const std::string& target) {
    values_.clear();
    db_ = std::make_unique<Connection>();
    if (!db_->open(target, flags))
        return Problem{db_->lastCode, db_->lastError};
    sqlite3* db = db_->db;
    // sqlite3_finalize accepts null, so this also serves a prepare that produced no statement.
    const auto stepError = [db](sqlite3_stmt* statement) {
        sqlite3_finalize(statement);
        return Problem{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    };

    sqlite3_stmt* check = nullptr;
    // The argument 1 stops the check at the first fault. It yields one row, either "ok" or a
    // description of the fault; the latter is returned as SQLITE_CORRUPT so that isDamage()
    // recognises it.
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
        // One unreadable row condemns the whole store: reported as SQLITE_CORRUPT, it makes open()
        // move the file aside instead of loading the rest.
        if (auto broken = readRow(all)) {
            sqlite3_finalize(all);
            values_.clear();
            return Problem{SQLITE_CORRUPT, "a row breaks the schema: " + *broken};
        }
    }
    // The loop also ends on a read error, and by then values_ may hold some of the rows.
    if (status != SQLITE_DONE) {
        values_.clear();
        return stepError(all);
    }
    sqlite3_finalize(all);
    return std::nullopt;
}

// Puts one row into values_, or returns what is wrong with it. The types are checked here because
// SQLite does not enforce declared column types in an ordinary table.
std::optional<std::string> PreferenceStore::readRow(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT)
        return "a key that is not a text";
    const std::string key = bytesOf(row, 0);
    const int valueType = sqlite3_column_type(row, 2);
    const sqlite3_int64 kind =
        sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
    if (kind == kInt && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        // Checked before the cast, which would otherwise turn 2147483648 into -2147483648.
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return "'" + key + "' holds an integer beyond 32 bits";
        values_[key] = static_cast<std::int32_t>(value);
    } else if (kind == kFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
        // An integer is accepted for a float as well, so a stored 3 loads as 3.0f.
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

// Makes the open connection ready to write; on a read-only file it stops before any statement that
// would change it. The journal mode is set before the table is created.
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
    // Prepared after kSchema has run, because SQLite resolves table names while preparing and a
    // fresh file has no prefs table until then. The upsert replaces `kind` together with `value`;
    // a key that changes from integer to string would otherwise fail readRow() on the next start.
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

// Moves the damaged database away and starts an empty one in its place. The connection is closed
// first, so SQLite no longer works on the files being renamed. A filled setAside_ marks that this
// was already done once; a second damage ends saving instead of piling up moved files.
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
    // SQLite finds a journal by the database's name plus "-wal", so the side files take the new
    // name with the same suffix and the moved database keeps its journal. After an error that is
    // not cleared, the remaining files are left where they are.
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
    // The fresh file has no prefs table yet, which connect() counts as success; startSaving() then
    // creates it.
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
    // Retrying keeps the connection for later attempts; the other reasons close it. values_ is not
    // touched here.
    if (why != Saving::Retrying)
        db_.reset();
}

}  // namespace engine
