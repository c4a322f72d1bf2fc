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

}  // namespace gameplay
