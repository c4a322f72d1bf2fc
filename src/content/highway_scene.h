#pragma once
// The highway scenes: the endless road and its scenery, the lane markers,
// the traffic pool, the race camera "VX_CarCamera" with its screen effects,
// the gameplay controller with its spawn point, the race dashboard and the
// results board. Every highway scene is this composition under its own look
// (sky, sun or moon, fog, lamps, weather); built in stages for a background
// load.

#include "content/highway_look.h"
#include "platform/engine/scene.h"

namespace content {

// A highway scene under `look`.
engine::SceneBuild buildHighway(engine::Scene& scene, const HighwayLook& look);

}  // namespace content
