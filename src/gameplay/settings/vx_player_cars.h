#pragma once
// The player car catalog, in showroom order, and the car of the bomb mode.
// The stored "SelectedPlayerCarIndex" is an index into `cars`.

#include <cstdint>
#include <vector>

#include "gameplay/settings/named_refs.h"

namespace engine {
class Resources;
}

namespace gameplay {

// One catalog entry.
struct Cars {
    // The drivable car: vehicle controller, scoring, modification applier,
    // models and lights.
    TemplateRef playerCar;
    // Informational maxima carried with the entry.
    float maxSpeed = 0.0f;
    float maxHandling = 0.0f;
    float maxBraking = 0.0f;
    // Owned without being bought (as is a car whose price is 0 or less).
    bool unlocked = false;
    std::int32_t price = 25000;
};

class VX_PlayerCars {
  public:
    static constexpr const char* kResourcePath = "VX_Assets/VX_PlayerCars";

    // Loaded on first use; throws engine::ResourceError while the record is
    // missing or malformed.
    static const VX_PlayerCars& Instance();
    static VX_PlayerCars load(const engine::Resources& resources);

    // Driven in the bomb mode whatever car is selected.
    TemplateRef bombedVehicleForBombMode;
    // Never empty once loaded.
    std::vector<Cars> cars;
};

}  // namespace gameplay
