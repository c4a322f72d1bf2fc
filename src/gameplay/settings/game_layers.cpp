#include "gameplay/settings/game_layers.h"

namespace gameplay {

std::optional<int> gameLayerIndex(std::string_view name) {
    for (std::size_t i = 0; i < kGameLayers.size(); ++i) {
        if (kGameLayers[i] == name)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace gameplay
