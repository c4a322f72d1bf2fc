/*
 * Turns the JSON fields of a settings record into typed values and throws at the first one that
 * does not fit. Numbers and texts pass the RecordReader's own checks and get a further limit here,
 * while lists, colours and masks are fetched raw through required() and checked by hand before
 * conversion. forEachEntry runs a callback on each object of a list and puts the entry's path into
 * the errors it raises.
 */
#include "gameplay/settings/record_fields.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "gameplay/settings/game_layers.h"

namespace gameplay::record {

namespace {

constexpr std::size_t kMaxEntries = engine::RecordReader::kMaxListEntries;
constexpr std::size_t kMaxText = engine::RecordReader::kMaxTextBytes;

// The field name stays empty because the record as a whole has the wrong shape.
void requireObject(const engine::RecordReader& reader) {
    if (!reader.json().is_object()) {
        throw engine::ResourceError(reader.file(), "", "expected an object of fields");
    }
}

// An explicit null counts as missing. The result refers into the reader's JSON, so it must not
// outlive that document.
const nlohmann::json& required(const engine::RecordReader& reader, const std::string& field) {
    requireObject(reader);
    if (!reader.has(field) || reader.json().at(field).is_null()) {
        throw engine::ResourceError(reader.file(), field, "the field is missing");
    }
    return reader.json().at(field);
}

int atLeastZero(const engine::RecordReader& reader, const std::string& field, int value) {
    if (value < 0)
        reader.fail(field, "a whole number of 0 or more");
    return value;
}

std::string nonEmptyText(const engine::RecordReader& reader, const std::string& field,
                         const std::string& expected) {
    std::string text = reader.text(field);
    if (text.empty())
        reader.fail(field, expected);
    return text;
}

// Built from kGameLayers, so a layer added there appears in the error text by itself: "Player",
// "TrafficCar" and so on.
std::string layerNameList() {
    std::string names;
    for (const GameLayer& layer : kGameLayers) {
        names += (names.empty() ? "\"" : ", \"") + std::string(layer.name) + "\"";
    }
    return names;
}

// An error raised inside a list entry, re-raised with the entry's path in
// front of its field.
[[noreturn]] void rethrowInEntry(const engine::ResourceError& error, const std::string& path) {
    // The old message is expected to start with its file and field. That part is cut off because
    // the new error carries the file and a longer field path; a message that starts differently is
    // kept whole.
    const std::string prefix =
        error.file() + (error.field().empty() ? "" : ": field '" + error.field() + "'") + ": ";
    std::string problem = error.what();
    if (problem.starts_with(prefix))
        problem.erase(0, prefix.size());
    // A field "price" failing in "cars[2]" is reported as "cars[2].price", and an error about the
    // entire entry as "cars[2]". Nested lists extend the path in the same way, one level per
    // rethrow.
    throw engine::ResourceError(error.file(),
                                error.field().empty() ? path : path + "." + error.field(), problem);
}

}  // namespace

void rejectUnknownFields(const engine::RecordReader& reader,
                         std::initializer_list<std::string_view> known) {
    requireObject(reader);
    for (const auto& [field, value] : reader.json().items()) {
        if (std::find(known.begin(), known.end(), field) == known.end()) {
            throw engine::ResourceError(reader.file(), field,
                                        "expected no such field (a misspelling?)");
        }
    }
}

int count(const engine::RecordReader& reader, const std::string& field) {
    return atLeastZero(reader, field, reader.integer(field));
}

// The fallback passes the same test, so a negative default is refused too.
int count(const engine::RecordReader& reader, const std::string& field, int fallback) {
    return atLeastZero(reader, field, reader.integer(field, fallback));
}

TemplateRef templateNamed(const engine::RecordReader& reader, const std::string& field,
                          const std::string& owner) {
    return TemplateRef(nonEmptyText(reader, field, "the name of an object template"),
                       owner + "." + field);
}

ClipRef clipNamed(const engine::RecordReader& reader, const std::string& field,
                  const std::string& owner) {
    return ClipRef(nonEmptyText(reader, field, "the name of a sound clip"), owner + "." + field);
}

std::vector<ClipRef> clipsNamed(const engine::RecordReader& reader, const std::string& field,
                                const std::string& owner) {
    const nlohmann::json& list = required(reader, field);
    const std::string expected = "a list of at most " + std::to_string(kMaxEntries) +
                                 " sound clip names (empty for none) of at most " +
                                 std::to_string(kMaxText) + " bytes";
    if (!list.is_array() || list.size() > kMaxEntries)
        reader.fail(field, expected);
    std::vector<ClipRef> clips;
    for (const auto& name : list) {
        // The type test has to come first, since get and get_ref throw a JSON exception on a value
        // that is not a string.
        if (!name.is_string() || name.get<std::string>().empty() ||
            name.get_ref<const std::string&>().size() > kMaxText)
            reader.fail(field, expected);
        // All clips of the list share one field name in their log lines, without an index.
        clips.emplace_back(name.get<std::string>(), owner + "." + field);
    }
    return clips;
}

// Components are limited only to the float range, so values below 0 or above 1 are accepted.
saved_state::Colour colour(const engine::RecordReader& reader, const std::string& field) {
    const nlohmann::json& value = required(reader, field);
    const auto fits = [](const nlohmann::json& c) {
        return engine::RecordReader::asFloat(c).has_value();
    };
    if (!value.is_array() || value.size() != 4 || !std::all_of(value.begin(), value.end(), fits)) {
        reader.fail(field, "a colour [red, green, blue, alpha] of numbers within the float range");
    }
    // Dereferences the optional without a test, which relies on the check above having converted
    // all four components.
    const auto c = [&](std::size_t i) { return *engine::RecordReader::asFloat(value[i]); };
    return {c(0), c(1), c(2), c(3)};
}

// The list ["TrafficCar", "Road"] sets bits 9 and 11, giving 512 + 2048 = 2560. An empty list
// gives 0, and a repeated name changes nothing.
std::uint32_t layerMask(const engine::RecordReader& reader, const std::string& field) {
    const nlohmann::json& value = required(reader, field);
    const std::string expected = "a layer mask: a number or a list of layer names";
    // Negative and floating-point numbers are not unsigned, so they drop to the array test below
    // and are refused there.
    if (value.is_number_unsigned()) {
        // Compared as 64 bits first, so that 2^32 is refused instead of being cut down to 0.
        if (value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
            reader.fail(field, expected + " (a number below 2^32)");
        }
        return value.get<std::uint32_t>();
    }
    if (!value.is_array())
        reader.fail(field, expected);
    std::uint32_t mask = 0;
    for (const auto& name : value) {
        const auto layer =
            name.is_string() ? gameLayerIndex(name.get<std::string>()) : std::nullopt;
        if (!layer)
            reader.fail(field, "a list of layer names out of " + layerNameList());
        mask |= std::uint32_t{1} << *layer;
    }
    return mask;
}

void forEachEntry(
    const engine::RecordReader& reader, const std::string& field,
    const std::function<void(const engine::RecordReader&, const std::string&)>& readEntry) {
    const nlohmann::json& list = required(reader, field);
    if (!list.is_array() || list.empty() || list.size() > kMaxEntries)
        reader.fail(field,
                    "a list of at least one entry and at most " + std::to_string(kMaxEntries));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = field + "[" + std::to_string(i) + "]";
        try {
            // Made inside the try, so an error from building the reader also gets the entry's
            // path.
            engine::RecordReader entry(reader.file(), list[i]);
            readEntry(entry, path);
        } catch (const engine::ResourceError& error) {
            // Only ResourceError is caught here. A JSON exception passes through to record::load,
            // which converts it without naming a field.
            rethrowInEntry(error, path);
        }
    }
}

}  // namespace gameplay::record
