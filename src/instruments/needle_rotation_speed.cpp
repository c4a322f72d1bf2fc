/*
 * Sets the needle's rotation from the controller's road speed each frame, and leaves it alone
 * without a controller.
 */
#include "instruments/needle_rotation_speed.h"

namespace instruments {

void NeedleRotationSpeed::start() {
    rot0 = transform().localRotation();
    playerhandler = getComponentInParent<vehicle::VehicleController>();
}

void NeedleRotationSpeed::update() {
    if (playerhandler)
        SetNeedle(0.0f);
}

void NeedleRotationSpeed::SetNeedle(float /*vel*/) {
    // With the defaults, speed 120 gives 120 * 360 / 240 = 180 degrees.
    const float turn = playerhandler->speed * maxVal / maxAngle + offset;
    transform().setLocalRotation(engine::quatFromEuler({XAngle, 0.0f, turn}));
}

}  // namespace instruments
