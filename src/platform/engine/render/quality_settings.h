#pragma once
// Quality levels 0 (fastest) to 5 (best). A level sets how many lights light an
// object per pixel and the scale of the 3-D render resolution; either can then
// be set on its own. Kept by the running engine, like the player's choice it stands for.

#include <string>

namespace engine {

class QualitySettings {
  public:
    static constexpr int kLevelCount = 6;
    static constexpr int kMaxPixelLights = 8;
    static constexpr int kDefaultLevel = 3;

    static int level();
    // Throws std::invalid_argument outside 0..5. Resets the pixel light count
    // and render scale to the level's own.
    static void setLevel(int level);
    static std::string levelName(int level);

    static int pixelLightCount();
    // Throws std::invalid_argument outside 0..kMaxPixelLights.
    static void setPixelLightCount(int count);

    // The 3-D pass renders at this fraction of the screen size and is then
    // scaled up; the overlay stays sharp.
    static float renderScale();
    // Throws std::invalid_argument outside 0.25..1.
    static void setRenderScale(float scale);
};

}  // namespace engine
