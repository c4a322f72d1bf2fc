#pragma once
// The highway scenes: the endless road and its scenery, the lane markers,
// the traffic pool, the race camera "VX_CarCamera", the gameplay controller
// with its spawn point, the race dashboard and the results board. Every
// highway scene is this composition under its own look; built in stages for
// a background load.

#include <functional>

#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine/scene.h"

namespace content {

struct HighwayLook {
    gameplay::VX_GamePlayHandler::DayOrNight lighting =
        gameplay::VX_GamePlayHandler::DayOrNight::Day;
    // Puts the scene's sky, fog, ambient light, sun and weather in place.
    std::function<void(engine::Scene&)> dress;
};

// A highway scene under `look`.
engine::SceneBuild buildHighway(engine::Scene& scene, HighwayLook look);

engine::SceneBuild buildHighwayDay(engine::Scene& scene);

}  // namespace content
