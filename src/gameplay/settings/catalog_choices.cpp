/*
 * Resolves stored car, wheel and paint choices by handing the saved-state readers the current
 * catalog size or the default colour. The functions that take a car index look it up with at(),
 * which throws when the index is outside the catalog, while wheelEntry answers null.
 */
#include "gameplay/settings/catalog_choices.h"

#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "gameplay/settings/vx_wheels.h"
#include "saved_state/saved_game.h"

namespace gameplay {

int selectedPlayerCarIndex(const saved_state::SavedGame& saved) {
    return saved.selectedPlayerCarIndex(static_cast<int>(VX_PlayerCars::Instance().cars.size()));
}

int selectedWheelIndex(const saved_state::CarSave& car) {
    return car.selectedWheel(static_cast<int>(VX_Wheels::Instance().wheels.size()));
}

saved_state::Colour bodyColour(const saved_state::CarSave& car) {
    return car.bodyColour(VX_CorvaneProperties::Instance()._defaultBodyColor);
}

const Wheels* wheelEntry(int wheelIndex) {
    const auto& wheels = VX_Wheels::Instance().wheels;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (wheelIndex < 0 || wheelIndex >= static_cast<int>(wheels.size()))
        return nullptr;
    return &wheels[static_cast<std::size_t>(wheelIndex)];
}

// carOwned looks up purchases under this exact string, so changing the suffix would detach the
// ones already stored.
std::string carObjectName(int carIndex) {
    return VX_PlayerCars::Instance().cars.at(static_cast<std::size_t>(carIndex)).playerCar.name() +
           "(Clone)";
}

bool carOwned(const saved_state::SavedGame& saved, int carIndex) {
    const Cars& entry = VX_PlayerCars::Instance().cars.at(static_cast<std::size_t>(carIndex));
    return entry.price <= 0 || entry.unlocked || saved.car(carObjectName(carIndex)).owned();
}

}  // namespace gameplay
