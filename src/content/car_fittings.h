#pragma once
// What the scenery adds to a car: a blob shadow projected flat onto the road
// below it, and beams under the headlights that light the road ahead.

#include <glm/vec2.hpp>

#include "platform/engine/scene_object.h"

namespace content {

// A soft dark patch of `footprint` (width, length) under the car, kept
// pointing straight down whatever the car's pitch and roll.
void addBlobShadow(engine::SceneObject& car, glm::vec2 footprint);
// A projector below each of the car's lights named `lampNames`.
void addHeadlightBeams(engine::SceneObject& car, std::initializer_list<const char*> lampNames);

}  // namespace content
