#pragma once
// The key/value preference store: 32-bit integers, 32-bit floats and strings
// by case-sensitive key. Reads come from memory; every write is on disk
// (SQLite, WAL journal) before it returns, so a process killed right after a
// write keeps it. A store that cannot be opened or is damaged is moved aside
// (one log line names both paths) and a fresh one is started.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
  public:
    // Opens (or creates) the store at `path`; the folder is created if needed.
    explicit PreferenceStore(std::filesystem::path path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;

    // The default location: $XDG_DATA_HOME/corvane/prefs.sqlite, or
    // ~/.local/share/corvane/prefs.sqlite without XDG_DATA_HOME.
    static std::filesystem::path defaultPath();

    // A key holding another type reads as the default.
    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    bool hasKey(const std::string& key) const;

    void setInt(const std::string& key, std::int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    const std::filesystem::path& path() const { return path_; }
    // Set when the store found at start-up was damaged and was moved here.
    const std::filesystem::path& setAsidePath() const { return setAside_; }

  private:
    using Stored = std::variant<std::int32_t, float, std::string>;
    bool open();
    void close();
    void setAsideDamaged(const std::string& reason);
    void write(const std::string& key, const Stored& value);

    std::filesystem::path path_;
    std::filesystem::path setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::unordered_map<std::string, Stored> values_;
};

}  // namespace engine
