#pragma once
// The game's physics layers by name. Records may name layers instead of
// giving raw layer masks; content puts objects on these layers. The engine's
// own layers (0 "Default" to 5 "UI") keep their places; the game's follow.

#include <array>
#include <optional>
#include <string_view>

namespace gameplay {

struct GameLayer {
    int index;
    std::string_view name;
};

inline constexpr std::array<GameLayer, 5> kGameLayers = {{
    {8, "Player"},             // the player's car
    {9, "TrafficCar"},         // traffic car bodies (near-miss rays, crash test)
    {10, "TrafficCarVolume"},  // the trigger volume ahead of each traffic car
    {11, "Road"},              // road surfaces and guard rails
    {12, "Scenery"},           // roadside scenery
}};

// Names the game's layers in the engine; repeated calls change nothing.
void registerGameLayers();

// The layer of a name, the game's or the engine's own, if there is one.
std::optional<int> gameLayerIndex(std::string_view name);

}  // namespace gameplay
