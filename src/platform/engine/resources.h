#pragma once
// Built-in resources: JSON records under assets/, loaded by resource path
// ("VX_Assets/VX_CorvaneProperties" → assets/VX_Assets/VX_CorvaneProperties.json).
// Errors name the file, the field and what was expected.

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

class ResourceError : public std::runtime_error {
  public:
    ResourceError(const std::string& file, const std::string& field, const std::string& problem);
    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }

  private:
    std::string file_;
    std::string field_;
};

// The folder of the running program (empty when it cannot be read).
std::filesystem::path programFolder();

class Resources {
  public:
    // The assets folder: $CORVANE_ASSETS, else assets/ next to the program or
    // in ../share/corvane of its install prefix, else the source tree's.
    Resources();
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    // A record file larger than this is refused before it is read.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path fileFor(const std::string& resourcePath) const;
    // Throws ResourceError when the file is missing, not a regular file, too
    // large, unreadable or not valid JSON, or when an object has a key twice;
    // the error names the field where parsing stopped.
    nlohmann::json loadJson(const std::string& resourcePath) const;

  private:
    std::filesystem::path root_;
};

// Typed reads of a record's fields, with errors that say what was wrong.
class RecordReader {
  public:
    RecordReader(std::string file, const nlohmann::json& record)
        : file_(std::move(file)), record_(record) {}

    const std::string& file() const { return file_; }
    const nlohmann::json& json() const { return record_; }
    bool has(const std::string& field) const;

    static constexpr std::size_t kMaxTextBytes = 256;
    static constexpr std::size_t kMaxListEntries = 1000;

    // Required fields: a missing field or a value of the wrong type throws.
    // A number must be finite and within the 32-bit float range, an integer
    // within 32 bits, a text at most kMaxTextBytes long.
    float number(const std::string& field) const;
    int integer(const std::string& field) const;
    bool flag(const std::string& field) const;
    std::string text(const std::string& field) const;
    // Optional fields: absent (or null) gives the fallback; a wrong type throws.
    float number(const std::string& field, float fallback) const;
    int integer(const std::string& field, int fallback) const;
    bool flag(const std::string& field, bool fallback) const;
    std::string text(const std::string& field, const std::string& fallback) const;

    [[noreturn]] void fail(const std::string& field, const std::string& expected) const;

    // A JSON number as a 32-bit float, or nothing when it is not a number or
    // does not fit (beyond the float range, or not finite).
    static std::optional<float> asFloat(const nlohmann::json& value);

  private:
    const nlohmann::json* get(const std::string& field, bool required) const;
    std::string file_;
    const nlohmann::json& record_;
};

}  // namespace engine
