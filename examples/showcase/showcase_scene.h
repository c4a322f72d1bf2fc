#pragma once
// The showcase scene: a small lit stretch of road with a car, a few props,
// two lamps, fog and the caption. Shared by the showcase program and the
// rendering tests.

#include <glm/vec3.hpp>

#include "platform/engine/scene.h"

namespace showcase {

// The object holding the car, and a point on its rear deck in the car's own
// space, for tests that look for the lit car.
inline constexpr const char* kCarName = "Car";
inline constexpr glm::vec3 kCarRearDeck{0.0f, 0.95f, -1.75f};

void buildShowcaseScene(engine::Scene& scene);

}  // namespace showcase
