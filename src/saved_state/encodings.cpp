/*
 * Maps bools, presence marks, colours and catalog indices onto the integers and strings of a
 * preference store. The readers do not repair what they find: a bad colour or index is logged and
 * replaced in the result only, so it is logged again on the next read.
 */
#include "saved_state/encodings.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

namespace saved_state {

namespace {

constexpr Colour kTransparentBlack{0.0f, 0.0f, 0.0f, 0.0f};

std::string quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

}  // namespace

bool readBool(const engine::PreferenceStore& store, std::string_view key, bool fallback) {
    // A stored 2 reads as false even when the fallback is true.
    return store.getInt(std::string(key), fallback ? 1 : 0) == 1;
}

void writeBool(engine::PreferenceStore& store, std::string_view key, bool value) {
    store.setInt(std::string(key), value ? 1 : 0);
}

bool isPresent(const engine::PreferenceStore& store, std::string_view key) {
    return store.hasKey(std::string(key));
}

void markPresent(engine::PreferenceStore& store, std::string_view key) {
    store.setInt(std::string(key), 1);
}

Colour readColour(const engine::PreferenceStore& store, std::string_view key,
                  const Colour& fallback) {
    const std::string name(key);
    // Absence is tested first because it gives the caller's fallback, while unreadable text gives
    // transparent black.
    if (!store.hasKey(name))
        return fallback;
    const DecodedColour decoded = decodeColour(store.getString(name));
    if (decoded.colour)
        return *decoded.colour;
    engine::log("Saved colour " + quoted(key) + " " + decoded.problem +
                "; reading transparent black");
    return kTransparentBlack;
}

void writeColour(engine::PreferenceStore& store, std::string_view key, const Colour& colour) {
    store.setString(std::string(key), encodeColour(colour));
}

int readCatalogIndex(const engine::PreferenceStore& store, std::string_view key, int catalogSize) {
    const int index = store.getInt(std::string(key), 0);
    // A catalog size of 0 lets no index through, so the 0 returned then names no entry; callers
    // must handle an empty catalog.
    if (index >= 0 && index < catalogSize)
        return index;
    engine::log("Saved index " + quoted(key) + " is " + std::to_string(index) +
                ", outside the catalog of " + std::to_string(catalogSize) + "; using 0");
    return 0;
}

}  // namespace saved_state
