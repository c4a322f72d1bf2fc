#pragma once
// The showcase scene: a small lit stretch of road with a car, a few props,
// two lamps, fog, and a screen canvas with the caption, a volume slider and
// a Play button. Shared by the showcase program and the rendering tests.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/scene.h"

namespace showcase {

// The object holding the car, and a point on its rear deck in the car's own
// space, for tests that look for the lit car.
inline constexpr const char* kCarName = "Car";
inline constexpr glm::vec3 kCarRearDeck{0.0f, 0.95f, -1.75f};

// Where the controls are, in reference pixels from the screen's top left
// (the caption's box is ShowcaseLabel's).
inline constexpr glm::vec2 kVolumeNameTopLeft{40.0f, 130.0f};
inline constexpr glm::vec2 kSliderTopLeft{140.0f, 130.0f};
inline constexpr glm::vec2 kSliderSize{300.0f, 26.0f};
inline constexpr float kStartVolume = 0.75f;
inline constexpr glm::vec2 kButtonTopLeft{40.0f, 176.0f};
inline constexpr glm::vec2 kButtonSize{200.0f, 44.0f};

void buildShowcaseScene(engine::Scene& scene);

}  // namespace showcase
