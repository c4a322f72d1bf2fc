#pragma once
// The encodings the game keeps on top of the store's integers and strings:
// bool (and flag), presence, colour, and catalog indices checked against
// their catalog.

#include <string_view>

#include "saved_state/colour_codec.h"

namespace engine {
class PreferenceStore;
}

namespace saved_state {

// True only when the stored integer is 1; an absent key gives the fallback.
// Flags ("sound", "VR", "...Owned") follow the same rule.
bool readBool(const engine::PreferenceStore& store, std::string_view key, bool fallback);
// Stores 1 or 0.
void writeBool(engine::PreferenceStore& store, std::string_view key, bool value);

// Presence keys: only their existence matters; the value written is 1.
bool isPresent(const engine::PreferenceStore& store, std::string_view key);
void markPresent(engine::PreferenceStore& store, std::string_view key);

// An absent key gives the fallback. A stored text that is not a valid colour
// block logs one line naming the key and reads as transparent black.
Colour readColour(const engine::PreferenceStore& store, std::string_view key,
                  const Colour& fallback);
void writeColour(engine::PreferenceStore& store, std::string_view key, const Colour& colour);

// A stored index into a catalog of `catalogSize` entries (absent = 0). One
// outside the catalog (the catalog shrank, or the store was edited) logs one
// line and reads as 0; the stored value is left as it is.
int readCatalogIndex(const engine::PreferenceStore& store, std::string_view key, int catalogSize);

}  // namespace saved_state
