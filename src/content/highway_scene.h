#pragma once
// The day highway: the road and its scenery, sky and sun, traffic, the
// gameplay controller with its spawn point, the race dashboard, the results
// board and the chase camera. Built in stages for a background load.

#include "platform/engine/scene.h"

namespace content {

engine::SceneBuild buildHighwayDay(engine::Scene& scene);

}  // namespace content
