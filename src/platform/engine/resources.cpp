/*
 * Finds the assets folder, loads JSON records from it and reads their fields with type and range
 * checks. A load checks the file's kind and size before reading it, then parses the text while a
 * tracker follows the parser's events, so a syntax error or a repeated key can be reported with
 * its place. Field reads share one lookup that decides what counts as missing. Refused files and
 * fields are reported through one exception type that carries the file, the field and the problem.
 */
#include "platform/engine/resources.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <vector>

namespace engine {

std::filesystem::path programFolder() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

namespace {

// A null is called "nothing" so that it reads the same in a message as an absent field.
std::string typeName(const nlohmann::json& value) {
    return value.is_null() ? "nothing" : value.type_name();
}

// An empty marker thrown out of the parser callback; the tracker already holds the place, and
// loadJson turns the marker into a ResourceError.
struct DuplicateKey {};

// Where the parser is ("cars[2].price"), followed through its events, and
// the keys each open object has had.
class JsonPath {
  public:
    using Event = nlohmann::json::parse_event_t;

    // The parser's depth is 0 for the root value, so a container keeps its state at levels_[depth]
    // and its parent sits at depth - 1. Keys and values arrive with the depth of their content,
    // which is why they also look at depth - 1.
    void follow(int depth, Event event, const nlohmann::json& parsed) {
        const auto at = static_cast<std::size_t>(depth);
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                countElement(at);
                levels_.resize(at + 1);
                levels_[at] = Level();
                levels_[at].array = event == Event::array_start;
                break;
            case Event::object_end:
            case Event::array_end:
                levels_.resize(at);
                break;
            case Event::key: {
                Level& object = levels_.at(at - 1);
                object.key = parsed.get<std::string>();
                // The key is stored before this check so that text() names the repeated key.
                if (!object.keys.insert(object.key).second)
                    throw DuplicateKey{};
                break;
            }
            case Event::value:
                countElement(at);
                break;
        }
    }

    // The field being read; inside a list, the entry after the last whole one.
    std::string text() const {
        // An outer list shows the entry that is open: index 2 with "price" being read gives
        // cars[2].price. For the innermost list, index 2 means entry 2 is complete, so the place
        // is [3]; a list with no entries yet has index -1 and gives [0].
        std::string path;
        for (const Level& level : levels_) {
            if (level.array) {
                path +=
                    "[" + std::to_string(level.index + (&level == &levels_.back() ? 1 : 0)) + "]";
            } else if (!level.key.empty()) {
                path += (path.empty() ? "" : ".") + level.key;
            }
        }
        return path;
    }

  private:
    struct Level {
        bool array = false;
        int index = -1;  // of the last element that started
        std::string key;
        std::set<std::string> keys;
    };

    // Depth 0 is the root value, which has no container; members of an object are not counted.
    void countElement(std::size_t depth) {
        if (depth > 0 && depth <= levels_.size() && levels_[depth - 1].array)
            ++levels_[depth - 1].index;
    }

    std::vector<Level> levels_;
};
}  // namespace

ResourceError::ResourceError(const std::string& file, const std::string& field,
                             const std::string& problem)
    : std::runtime_error(file + (field.empty() ? "" : ": field '" + field + "'") + ": " + problem),
      file_(file),
      field_(field) {}

Resources::Resources() {
    // An unset or empty variable falls through to the search. A set one is taken without checking
    // that the folder exists, so a wrong value shows at the first load.
    if (const char* configured = std::getenv("CORVANE_ASSETS"); configured && configured[0]) {
        root_ = configured;
        return;
    }
    const auto program = programFolder();
    for (const auto& candidate :
         {program / "assets", program / ".." / "share" / "corvane" / "assets"}) {
        std::error_code error;
        // With an empty program folder the candidates would be relative to the working directory,
        // so they are skipped.
        if (!program.empty() && std::filesystem::is_directory(candidate, error)) {
            root_ = candidate;
            return;
        }
    }
    root_ = CORVANE_ASSET_DIR;
}

std::filesystem::path Resources::fileFor(const std::string& resourcePath) const {
    return root_ / (resourcePath + ".json");
}

nlohmann::json Resources::loadJson(const std::string& resourcePath) const {
    const auto file = fileFor(resourcePath);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw ResourceError(file.string(), "", "the file is missing or not a regular file");
    // Exactly 1048576 bytes still passes. If the size cannot be read, file_size returns the
    // largest value of its type, so the file is refused here too.
    if (std::filesystem::file_size(file, error) > kMaxFileBytes)
        throw ResourceError(file.string(), "",
                            "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    // A failed open sets the fail state without end-of-file, which is the case caught here.
    if (!in && !in.eof())
        throw ResourceError(file.string(), "", "the file cannot be read");
    // Declared outside the try block so the handlers can still ask where parsing stopped.
    JsonPath path;
    try {
        return nlohmann::json::parse(
            text, [&path](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                path.follow(depth, event, parsed);
                return true;
            });
    } catch (const DuplicateKey& duplicate) {
        throw ResourceError(file.string(), path.text(), "expected each field once, found it twice");
    } catch (const nlohmann::json::exception& problem) {
        throw ResourceError(file.string(), path.text(),
                            std::string("not valid JSON: ") + problem.what());
    }
}

// Looks the value up again to name its type: a string where a flag belongs gives "expected true or
// false, found string".
void RecordReader::fail(const std::string& field, const std::string& expected) const {
    const nlohmann::json* value = record_.contains(field) ? &record_.at(field) : nullptr;
    throw ResourceError(
        file_, field, "expected " + expected + ", found " + (value ? typeName(*value) : "nothing"));
}

bool RecordReader::has(const std::string& field) const {
    // True for a null field as well, unlike the optional reads, which treat null as absent.
    return record_.contains(field);
}

const nlohmann::json* RecordReader::get(const std::string& field, bool required) const {
    if (!record_.is_object())
        throw ResourceError(file_, "", "expected an object of fields");
    auto it = record_.find(field);
    // Null counts as missing in both modes: a required read throws, an optional one gets nullptr.
    // Otherwise the pointer leads into the record itself and lasts as long as it does.
    if (it == record_.end() || it->is_null()) {
        if (required)
            throw ResourceError(file_, field, "the field is missing");
        return nullptr;
    }
    return &*it;
}

std::optional<float> RecordReader::asFloat(const nlohmann::json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    // Checked as a double before the cast, because converting an out-of-range double to float is
    // undefined. 1e39 is a finite double but above the float limit of about 3.4e38, so it gives
    // nothing.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(number);
}

float RecordReader::number(const std::string& field) const {
    const auto number = asFloat(*get(field, true));
    if (!number)
        fail(field, "a number within the 32-bit float range");
    return *number;
}

int RecordReader::integer(const std::string& field) const {
    const auto* value = get(field, true);
    if (!value->is_number_integer())
        fail(field, "a whole number");
    // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit value
    // would become -1 and pass. 2147483647 fits and 2147483648 does not.
    const bool fits =
        value->is_number_unsigned()
            ? value->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
            : value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                  value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits)
        fail(field, "a whole number within 32 bits");
    return static_cast<int>(value->get<std::int64_t>());
}

bool RecordReader::flag(const std::string& field) const {
    const auto* value = get(field, true);
    if (!value->is_boolean())
        fail(field, "true or false");
    return value->get<bool>();
}

std::string RecordReader::text(const std::string& field) const {
    const auto* value = get(field, true);
    if (!value->is_string())
        fail(field, "a text");
    // The limit counts bytes, not characters, so text with multi-byte UTF-8 characters reaches it
    // sooner.
    if (value->get_ref<const std::string&>().size() > kMaxTextBytes)
        fail(field, "a text of at most " + std::to_string(kMaxTextBytes) + " bytes");
    return value->get<std::string>();
}

float RecordReader::number(const std::string& field, float fallback) const {
    // The fallback is returned as given, without the range check that a stored value gets.
    return get(field, false) ? number(field) : fallback;
}

int RecordReader::integer(const std::string& field, int fallback) const {
    return get(field, false) ? integer(field) : fallback;
}

bool RecordReader::flag(const std::string& field, bool fallback) const {
    return get(field, false) ? flag(field) : fallback;
}

std::string RecordReader::text(const std::string& field, const std::string& fallback) const {
    return get(field, false) ? text(field) : fallback;
}

}  // namespace engine
