#include "effects/scenery/vx_shadow_rot_const.h"

namespace effects {

void VX_ShadowRotConst::start() {
    root_ = transform().parent();
}

void VX_ShadowRotConst::update() {
    if (!root_)
        return;
    transform().setEulerAngles({90.0f, root_->eulerAngles().y, 0.0f});
}

}  // namespace effects
