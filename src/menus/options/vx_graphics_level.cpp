/*
 * Sets the engine's quality level on a click and tints from the current level on each update, so
 * the buttons need not notify one another.
 */
#include "menus/options/vx_graphics_level.h"

#include "menus/common/click_binding.h"
#include "menus/options/option_colours.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"

namespace menus {

int VX_GraphicsLevel::qualityLevel() const {
    return 1 + 2 * static_cast<int>(_graphicsLevel);
}

void VX_GraphicsLevel::awake() {
    // Read before update first tints the image, so this is the authored colour.
    if (const engine::Image* image = optionImage(*this))
        defButtonColor_ = image->colour;
    bindClick(*this, &VX_GraphicsLevel::OnClick);
}

void VX_GraphicsLevel::OnClick() {
    engine::QualitySettings::setLevel(qualityLevel());
}

void VX_GraphicsLevel::update() {
    tintOption(*this, engine::QualitySettings::level() == qualityLevel(), defButtonColor_);
}

}  // namespace menus
