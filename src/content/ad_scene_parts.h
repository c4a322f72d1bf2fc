#pragma once
// The ad objects every scene that shows ads holds: the banner and
// interstitial objects (the first ones survive scene loads), the ads facade,
// and the rewarded-video offer with its button and three dialogs.

#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/object.h"

namespace engine {
class SceneObject;
}

namespace content {

// Into the scene being built.
void addAdObjects();
// The offer's button at `at` on `canvasRoot` (a screen canvas; by default its
// top right corner) and its dialogs over the canvas's middle; returns the
// dialogs, for the keyboard to keep to the one that is open.
inline constexpr glm::vec2 kOfferTopRight{470.0f, 310.0f};
std::vector<engine::Ref<engine::SceneObject>> addRewardedOffer(engine::SceneObject& canvasRoot,
                                                               glm::vec2 at = kOfferTopRight);

}  // namespace content
