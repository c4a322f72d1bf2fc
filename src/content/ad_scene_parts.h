#pragma once
// The ad objects every scene that shows ads holds: the banner and
// interstitial objects (the first ones survive scene loads), the ads facade,
// and the rewarded-video offer with its button and three dialogs.

namespace engine {
class SceneObject;
}

namespace content {

// Into the scene being built.
void addAdObjects();
// The offer's button at the top right of `canvasRoot` (a screen canvas) and
// its dialogs over the canvas's middle.
void addRewardedOffer(engine::SceneObject& canvasRoot);

}  // namespace content
