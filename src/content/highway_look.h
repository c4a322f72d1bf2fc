#pragma once
// How one highway scene looks: its lighting situation, sky, sun or moon,
// fog, ambient light, the colours of the road and its verges, whether the
// street lamps are lit, the weather and the screen effects. The one highway
// builder takes a look; the four scenes differ only in it.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine/render/render_settings.h"

namespace content {

enum class Weather { Clear, Rain, Snow };

struct RoadColours {
    glm::vec4 asphalt{0.2f, 0.205f, 0.22f, 1.0f};
    glm::vec4 shoulder{0.26f, 0.265f, 0.28f, 1.0f};
    glm::vec4 line{0.92f, 0.92f, 0.88f, 1.0f};
    glm::vec4 rail{0.72f, 0.74f, 0.76f, 1.0f};
    glm::vec4 post{0.45f, 0.46f, 0.48f, 1.0f};
    glm::vec4 verge{0.3f, 0.46f, 0.2f, 1.0f};
    glm::vec4 field{0.42f, 0.52f, 0.26f, 1.0f};
    glm::vec4 trunk{0.33f, 0.23f, 0.15f, 1.0f};
    glm::vec4 leaves{0.13f, 0.32f, 0.15f, 1.0f};
    glm::vec4 leavesLight{0.22f, 0.42f, 0.17f, 1.0f};
    glm::vec4 hill{0.36f, 0.46f, 0.33f, 1.0f};
    glm::vec4 rock{0.5f, 0.5f, 0.47f, 1.0f};
    glm::vec4 sign{0.05f, 0.38f, 0.2f, 1.0f};
    glm::vec4 lampHead{0.72f, 0.74f, 0.76f, 1.0f};
};

struct RoadLook {
    RoadColours colours;
    // Shininess of the road surface; 0 is matt (dry), high is wet.
    float gloss = 0.0f;
    glm::vec4 glossColour{0.0f};
    // Street lamps lit: a pool of light under each, baked into the road.
    bool lampsLit = false;
    glm::vec4 lampColour{1.0f, 0.78f, 0.48f, 1.0f};
    float lampPool = 2.6f;  // strength of the baked pools
};

struct SkyLook {
    glm::vec4 top, horizon, ground;
    float stars = 0.0f;
    glm::vec4 ambient;
    engine::FogMode fogMode = engine::FogMode::ExponentialSquared;
    float fogDensity = 0.0042f;
    glm::vec4 fogColour;
};

// The sun, or the moon: a directional light and a disc in the sky.
struct SunLook {
    glm::vec3 euler{12.0f, 200.0f, 0.0f};  // the light's direction
    glm::vec4 colour{1.0f};
    float intensity = 1.0f;
    glm::vec4 discColour{1.0f};
    float discSize = 60.0f;  // across, seen 800 m away
    bool shafts = false;
};

// How the camera's bloom glows when the player switches it on: a bright
// scene (snow, a day sky) needs a higher threshold and a gentler glow than a
// night of lamps, or the whole frame washes white.
struct BloomLook {
    float threshold = 0.75f;  // the brightness where the glow begins
    float softKnee = 0.12f;
    float intensity = 2.0f;
};

struct HighwayLook {
    const char* sceneName;
    gameplay::VX_GamePlayHandler::DayOrNight dayOrNight;
    SkyLook sky;
    SunLook sun;
    RoadLook road;
    Weather weather = Weather::Clear;
    bool bloom = false;
    BloomLook glow{};
};

const HighwayLook& dayLook();
const HighwayLook& nightLook();
const HighwayLook& rainLook();
const HighwayLook& snowLook();

}  // namespace content
