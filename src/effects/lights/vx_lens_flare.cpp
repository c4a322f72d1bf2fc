/*
 * Both components are looked up once on waking; the brightness is then set each frame while both
 * exist.
 */
#include "effects/lights/vx_lens_flare.h"

#include "platform/engine/render.h"

namespace effects {

void VX_LensFlare::awake() {
    parentLight_ = getComponentInParent<engine::Light>();
    flare_ = getComponent<engine::LensFlare>();
}

void VX_LensFlare::update() {
    if (parentLight_ && flare_)
        flare_->setBrightness(parentLight_->intensity() / 3.0f);
}

}  // namespace effects
