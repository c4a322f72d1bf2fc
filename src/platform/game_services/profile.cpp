/*
 * Keeps the player's name and sign-in token in the preference store under fixed keys, with no copy
 * in memory, so each call reads or writes the store directly. The token is stored beside the
 * server it came from and is handed out just for that server. Changing the name drops both, so a
 * fresh sign-in has to store them again.
 */
#include "platform/game_services/profile.h"

#include <random>

#include "platform/engine/engine.h"
#include "platform/engine/prefs.h"
#include "platform/game_services/board/input_rules.h"

namespace game_services {

namespace {

const std::string nameKey(kPlayerNameKey);
const std::string tokenKey(kTokenKey);
const std::string tokenServerKey(kTokenServerKey);

std::string generatedName() {
    // Not the engine's seeded source: seeded runs must not all share a name.
    std::random_device entropy;
    // The remainder is 0 to 8999, so the number has four digits: 12345 gives 3345 and the name
    // "Driver 4345".
    return "Driver " + std::to_string(1000 + entropy() % 9000);
}

}  // namespace

std::string Profile::playerName() {
    engine::PreferenceStore& prefs = engine::prefs();
    std::string name = prefs.getString(nameKey);
    if (!validPlayerName(name)) {
        name = generatedName();
        prefs.setString(nameKey, name);
    }
    return name;
}

bool Profile::setPlayerName(const std::string& name) {
    if (!validPlayerName(name))
        return false;
    engine::PreferenceStore& prefs = engine::prefs();
    // Setting the same name again leaves the token in place, so the player stays signed in.
    if (prefs.getString(nameKey) != name) {
        prefs.setString(nameKey, name);
        prefs.deleteKey(tokenKey);
        prefs.deleteKey(tokenServerKey);
    }
    return true;
}

std::string Profile::token(const std::string& server) {
    const engine::PreferenceStore& prefs = engine::prefs();
    return prefs.getString(tokenServerKey) == server ? prefs.getString(tokenKey) : std::string();
}

void Profile::setToken(const std::string& server, const std::string& token) {
    engine::PreferenceStore& prefs = engine::prefs();
    prefs.setString(tokenKey, token);
    prefs.setString(tokenServerKey, server);
}

}  // namespace game_services
