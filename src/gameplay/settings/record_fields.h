#pragma once
// Reads the kinds of field the settings records hold, on top of the engine's
// RecordReader: templates and clips by name, colours, layer masks, counts and
// lists of entries. Every problem throws engine::ResourceError naming the
// file, the field and what was expected.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/settings/named_refs.h"
#include "platform/engine/resources.h"
#include "saved_state/colour_codec.h"

namespace gameplay::record {

// A misspelt field would otherwise go unnoticed and take its default.
void rejectUnknownFields(const engine::RecordReader& reader,
                         std::initializer_list<std::string_view> known);

// A whole number of 0 or more (prices, thresholds, multipliers).
int count(const engine::RecordReader& reader, const std::string& field);
int count(const engine::RecordReader& reader, const std::string& field, int fallback);

// `owner` ("VX_PlayerCars.cars[0]") and the field name the reference in the
// log line of a name that is not registered.
TemplateRef templateNamed(const engine::RecordReader& reader, const std::string& field,
                          const std::string& owner);
ClipRef clipNamed(const engine::RecordReader& reader, const std::string& field,
                  const std::string& owner);
std::vector<ClipRef> clipsNamed(const engine::RecordReader& reader, const std::string& field,
                                const std::string& owner);

// [red, green, blue, alpha].
saved_state::Colour colour(const engine::RecordReader& reader, const std::string& field);

// A 32-bit mask as a number, or a list of the game's layer names.
std::uint32_t layerMask(const engine::RecordReader& reader, const std::string& field);

// Calls `readEntry` for each object of a non-empty list, with a reader for the
// entry and its path ("cars[2]"); errors inside an entry name its path.
void forEachEntry(
    const engine::RecordReader& reader, const std::string& field,
    const std::function<void(const engine::RecordReader&, const std::string&)>& readEntry);

}  // namespace gameplay::record
