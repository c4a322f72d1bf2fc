/*
 * Joins names into preference keys with no separator, so "Car" and wheel 3 give "CarOwnedWheel3";
 * changing the spelling or order would leave values already saved unfound.
 */
#include "saved_state/keys.h"

namespace saved_state::keys {

std::string perCar(std::string_view carName, std::string_view suffix) {
    std::string key;
    key.reserve(carName.size() + suffix.size());
    key.append(carName).append(suffix);
    return key;
}

std::string ownedColour(std::string_view carName, std::string_view colourName) {
    return perCar(carName, kOwnedColor).append(colourName);
}

std::string ownedWheel(std::string_view carName, int wheelIndex) {
    return perCar(carName, kOwnedWheel).append(std::to_string(wheelIndex));
}

}  // namespace saved_state::keys
