#pragma once
// The game's physics layers by name. Records may name layers instead of
// giving raw layer masks; content puts objects on these layers.

#include <array>
#include <optional>
#include <string_view>

namespace gameplay {

inline constexpr std::array<std::string_view, 6> kGameLayers = {
    "Default",           // 0: everything without a role of its own
    "Player",            // 1: the player's car
    "TrafficCar",        // 2: traffic car bodies (near-miss rays, crash test)
    "TrafficCarVolume",  // 3: the trigger volume ahead of each traffic car
    "Road",              // 4: road surfaces and guard rails
    "Scenery",           // 5: roadside scenery
};

// The layer index of a name, if the game has such a layer.
std::optional<int> gameLayerIndex(std::string_view name);

}  // namespace gameplay
