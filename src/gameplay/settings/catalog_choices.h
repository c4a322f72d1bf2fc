#pragma once
// The stored choices that refer to the catalogs, read against them. Every
// reader of a stored catalog index goes through these, so an index outside
// its catalog falls back to entry 0 (with one log line) the same way for all.

#include <string>

#include "saved_state/colour_codec.h"

namespace saved_state {
class CarSave;
class SavedGame;
}  // namespace saved_state

namespace gameplay {

struct Wheels;

// Index into VX_PlayerCars::Instance().cars.
int selectedPlayerCarIndex(const saved_state::SavedGame& saved);
// Index into VX_Wheels::Instance().wheels.
int selectedWheelIndex(const saved_state::CarSave& car);
// The stored paint, or the settings' default body colour.
saved_state::Colour bodyColour(const saved_state::CarSave& car);

// Wheel catalog entry `wheelIndex`, or null outside the catalog.
const Wheels* wheelEntry(int wheelIndex);

// The name of a live copy of catalog car `carIndex` (showroom or race), which
// its per-car keys are named after.
std::string carObjectName(int carIndex);
// Free (price 0 or less), unlocked in the catalog, or bought.
bool carOwned(const saved_state::SavedGame& saved, int carIndex);

}  // namespace gameplay
