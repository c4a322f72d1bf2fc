/*
 * Keeps bloom, the flare layer and the pixel light count in step with the saved options.
 * VX_ImageEffects stores the configured defaults at awake and then applies what is saved; a
 * toggle's click saves the flipped value, and its Check tints the button and has VX_ImageEffects
 * read the options again. The two sides share the values through SavedGame and pass none directly.
 */
#include "menus/options/vx_image_effects.h"

#include "gameplay/settings/vx_corvane_properties.h"
#include "menus/common/click_binding.h"
#include "menus/options/option_colours.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"

namespace menus {

namespace {

using saved_state::ImageOption;

// A missing effect or a value other than 0 or 1 changes nothing; setEnabled is called just when
// the state differs.
void switchTo(engine::Component* effect, int stored) {
    if (!effect || (stored != 0 && stored != 1))
        return;
    if (effect->enabled() != (stored == 1))
        effect->setEnabled(stored == 1);
}

}  // namespace

void VX_ImageEffects::awake() {
    const auto& settings = gameplay::VX_CorvaneProperties::Instance();
    saved_state::SavedGame saved = saved_state::SavedGame::current();
    saved.storeOptionDefault(ImageOption::LensFlare, settings._defaultFlares);
    saved.storeOptionDefault(ImageOption::Bloom, settings._defaultBloom);
    saved.storeOptionDefault(ImageOption::HqLights, settings._defaultHQLights);
    if (!bloom)
        bloom = getComponent<engine::PostEffect>();
    flareLayer_ = engine::runtime().findObjectOfType<engine::FlareLayer>();
    Check();
}

void VX_ImageEffects::Check() {
    const saved_state::SavedGame saved = saved_state::SavedGame::current();
    switchTo(bloom.get(), saved.option(ImageOption::Bloom));
    switchTo(flareLayer_.get(), saved.option(ImageOption::LensFlare));
    const int lights = saved.option(ImageOption::HqLights);
    // 1 gives 10 lights or kMaxPixelLights, whichever is less; 0 gives none, and other values keep
    // the present limit.
    if (lights == 0 || lights == 1)
        engine::QualitySettings::setPixelLightCount(
            lights == 1 ? std::min(kHqPixelLights, engine::QualitySettings::kMaxPixelLights) : 0);
}

void ImageEffectToggle::awake() {
    bindClick(*this, &ImageEffectToggle::OnClick);
}

// Runs its body once: defCol_ has to be read before Check tints the image, or switching off later
// would restore the selected tint.
void ImageEffectToggle::onEnable() {
    if (started_)
        return;
    started_ = true;
    imageEffects_ = engine::runtime().findObjectOfType<VX_ImageEffects>();
    if (const engine::Image* image = optionImage(*this))
        defCol_ = image->colour;
    saved_state::SavedGame::current().storeOptionDefault(option_, defaultOn_);
    Check();
}

void ImageEffectToggle::Check() {
    const int stored = saved_state::SavedGame::current().option(option_);
    if (stored == 0 || stored == 1)
        tintOption(*this, stored == 1, defCol_);
    if (imageEffects_)
        imageEffects_->Check();
}

void ImageEffectToggle::OnClick() {
    saved_state::SavedGame saved = saved_state::SavedGame::current();
    const int stored = saved.option(option_);
    if (stored == 0 || stored == 1)
        saved.setOption(option_, 1 - stored);
    Check();
}

}  // namespace menus
