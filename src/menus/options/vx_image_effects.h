#pragma once
// The image-effect options on the rendering camera: bloom, the lens-flare
// layer and the per-pixel light limit, applied from their stored values. The
// options panel's three toggles store the values and ask for them to be
// applied.

#include "platform/engine.h"
#include "saved_state/saved_game.h"

namespace menus {

class VX_ImageEffects : public engine::Behaviour<VX_ImageEffects> {
  public:
    static constexpr int kHqPixelLights = 10;

    // The camera's bloom effect; when the scene leaves it empty, the first
    // post effect on this object.
    engine::Ref<engine::Component> bloom;

    void Check();

    void awake() override;

  private:
    engine::Ref<engine::Component> flareLayer_;
};

// One image-effect toggle of the options panel: tinted while its stored
// value is 1; a click turns 0 into 1 and 1 into 0 (anything else stays).
class ImageEffectToggle : public engine::Component {
  public:
    void OnClick();
    void Check();

    void awake() override;
    void onEnable() override;

  protected:
    ImageEffectToggle(saved_state::ImageOption option, bool defaultOn)
        : option_(option), defaultOn_(defaultOn) {}

  private:
    saved_state::ImageOption option_;
    bool defaultOn_;
    engine::Ref<VX_ImageEffects> imageEffects_;
    glm::vec4 defCol_{1.0f};
    bool started_ = false;
};

class VX_ImageEffects_Bloom : public engine::Behaviour<VX_ImageEffects_Bloom, ImageEffectToggle> {
  public:
    VX_ImageEffects_Bloom() : Behaviour(saved_state::ImageOption::Bloom, false) {}
};

class VX_ImageEffects_LensFlare
    : public engine::Behaviour<VX_ImageEffects_LensFlare, ImageEffectToggle> {
  public:
    VX_ImageEffects_LensFlare() : Behaviour(saved_state::ImageOption::LensFlare, true) {}
};

class VX_ImageEffects_Lights : public engine::Behaviour<VX_ImageEffects_Lights, ImageEffectToggle> {
  public:
    VX_ImageEffects_Lights() : Behaviour(saved_state::ImageOption::HqLights, false) {}
};

}  // namespace menus
