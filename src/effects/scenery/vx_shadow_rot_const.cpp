/*
 * Takes the parent at start and follows its yaw each frame.
 */
#include "effects/scenery/vx_shadow_rot_const.h"

namespace effects {

void VX_ShadowRotConst::start() {
    root_ = transform().parent();
}

void VX_ShadowRotConst::update() {
    if (!root_)
        return;
    const engine::Quat rotation = root_->rotation();
    // The flag forces the first turn even if the parent's rotation equals the initial turnedFor_.
    if (turned_ && rotation == turnedFor_)
        return;
    transform().setEulerAngles({90.0f, engine::eulerFromQuat(rotation).y, 0.0f});
    turnedFor_ = rotation;
    turned_ = true;
}

}  // namespace effects
