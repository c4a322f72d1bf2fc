#pragma once
// The ad-placement record. It ships with the game, but no part of the game
// consults it: the game-over interstitial is requested at every game over
// outside the headset view, whatever it holds.

#include <cstdint>

namespace engine {
class Resources;
}

namespace gameplay {

class VX_CBProperties {
  public:
    static constexpr const char* kResourcePath = "VX_Assets/VX_CBProperties";

    // Loaded on first use; throws engine::ResourceError while the record is
    // missing or malformed.
    static const VX_CBProperties& Instance();
    static VX_CBProperties load(const engine::Resources& resources);

    bool showAdsOnMainMenu = true;
    bool showAdsOnGameOver = true;
    // The game-over ad on every N-th game over.
    std::int32_t showAdsOnEachGameOver = 3;
};

}  // namespace gameplay
