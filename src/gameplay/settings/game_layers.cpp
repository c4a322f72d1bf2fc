/*
 * Gives the game's layers their names in the engine and finds a layer by name, registering first
 * so that a lookup works whatever ran before it.
 */
#include "gameplay/settings/game_layers.h"

#include "platform/engine/physics.h"

namespace gameplay {

void registerGameLayers() {
    for (const GameLayer& layer : kGameLayers) {
        if (engine::Layers::nameToLayer(layer.name) != layer.index) {
            engine::Layers::setName(layer.index, std::string(layer.name));
        }
    }
}

std::optional<int> gameLayerIndex(std::string_view name) {
    registerGameLayers();
    const int layer = engine::Layers::nameToLayer(name);
    // A negative index means that no layer has this name.
    return layer < 0 ? std::nullopt : std::optional<int>(layer);
}

}  // namespace gameplay
