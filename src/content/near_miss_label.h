#pragma once
// Keeps the near-miss label off the player's car: the label's root is pinned
// beside the car (VX_Viewport); this moves its contents past the edge of the
// car's screen rectangle on that side, growing outwards, and to the other side
// when the screen ends first. Also shows the combo banner ("NEAR MISS ×3")
// under the points while a combo of two or more runs, fading with them.

#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"

namespace vehicle {
class VehicleController;
}

namespace content {

class NearMissPlacement : public engine::Behaviour<NearMissPlacement> {
  public:
    static constexpr float kGapPixels = 12.0f;
    // The element holding the points and the banner, placed each frame; its
    // children are anchored at its point and flipped to grow outwards.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Text> points;
    engine::Ref<engine::Text> banner;
    // Canvas units the contents reach out from their point at full size.
    float reach = 260.0f;

    void lateUpdate() override;

  private:
    void showBanner();
    std::string shownPoints_;
    int shownCombo_ = 0;
    engine::KeptFind<vehicle::VehicleController> car_;
};

// The car's rectangle on the screen (pixels, origin top left, y down) from its
// renderers' world bounds; empty when it is behind the camera or not drawn.
std::optional<engine::UiRect> screenRectOf(const engine::SceneObject& car,
                                           const engine::Camera& camera);

}  // namespace content
