#pragma once
// The key/value preference store: 32-bit integers, 32-bit floats and strings
// (any bytes, NUL included) by case-sensitive key. Reads come from memory;
// every write is on disk (SQLite, WAL journal) before it returns, so a process
// killed right after a write keeps it. Writes made inside a Batch reach the
// disk together or not at all.
//
// One process writes a store: it holds an exclusive lock on it (the file
// beside it ending in ".lock") for as long as the store is open. A second
// process on the same store plays from the saved values and saves nothing.
//
// What happens to a store that is not fine, each said in one log line:
// - damaged (not a database, a failed integrity check, a row that breaks the
//   schema): moved aside next to it ("<name>.damaged-<time>") and a fresh
//   store started; if it cannot be moved, nothing is saved this session;
// - unreadable (no such folder, not a regular file, a read or lock error):
//   left alone; the session starts from defaults and saves nothing;
// - readable but not writable (full disk, I/O error, read-only file): the
//   values load, the session plays on and saving is tried again at later
//   writes and when the store closes;
// - a damaged journal (-wal) is copied aside and reported; an empty (0-byte)
//   store is reported.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
  public:
    enum class Saving {
        On,        // every write reaches the file
        Retrying,  // a write failed; the values are kept and saving is retried
        InUse,     // another process holds the store; nothing is saved
        Off,       // the store could not be read; nothing is saved
    };

    // Opens (or creates) the store at `path`. Its folder must exist.
    explicit PreferenceStore(std::filesystem::path path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The default location: $XDG_DATA_HOME/corvane/prefs.sqlite, or
    // ~/.local/share/corvane/prefs.sqlite without XDG_DATA_HOME.
    static std::filesystem::path defaultPath();
    // The store at the default location, its folder created if need be.
    static std::unique_ptr<PreferenceStore> openDefault();

    // A key holding another type reads as the default.
    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    bool hasKey(const std::string& key) const;

    void setInt(const std::string& key, std::int32_t value);
    // A NaN is refused with one log line; the key keeps its value.
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // While a Batch lives, writes change the values at once but reach the
    // file together, in one transaction, when the last Batch ends. A process
    // killed before then has none of them on disk.
    class [[nodiscard]] Batch {
      public:
        explicit Batch(PreferenceStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        PreferenceStore& store_;
    };
    Batch batch() { return Batch(*this); }

    Saving saving() const { return saving_; }
    const std::filesystem::path& path() const { return path_; }
    // Where the damaged store found at start-up was moved (empty otherwise).
    const std::filesystem::path& setAsidePath() const { return setAside_; }

  private:
    using Stored = std::variant<std::int32_t, float, std::string>;
    class Connection;

    struct Problem {
        int code;  // SQLite's result code
        std::string text;
    };

    void open();
    // Opens `target` and loads every row; a problem leaves no values.
    std::optional<Problem> connect(int flags, const std::string& target);
    // Takes one row into the values; what is wrong with it otherwise.
    std::optional<std::string> readRow(sqlite3_stmt* row);
    void startSaving();
    bool prepareWrites();
    void setAsideDamaged(const std::string& reason);
    void stopSaving(Saving why, const std::string& line);
    void write(const std::string& key, const Stored& value);
    void flush(bool evenIfRecent);
    bool writeChanges();

    std::filesystem::path path_;
    std::filesystem::path setAside_;
    Saving saving_ = Saving::Off;
    int lockFd_ = -1;
    bool inUse_ = false;  // another process holds the lock
    std::unique_ptr<Connection> db_;
    std::unordered_map<std::string, Stored> values_;
    // Keys changed since the file last took the values (absent from values_:
    // deleted), and whether every row is to go first.
    std::set<std::string> changed_;
    bool clearAll_ = false;
    int batchDepth_ = 0;
    std::chrono::steady_clock::time_point lastAttempt_{};
};

}  // namespace engine
