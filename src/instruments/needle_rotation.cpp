/*
 * Copies the controller's engine speed into the needle's rotation and its speed and gear into two
 * optional labels. update calls SetNeedle only while the controller exists, because SetNeedle
 * dereferences it unchecked.
 */
#include "instruments/needle_rotation.h"

#include <string>

namespace instruments {

namespace {
const glm::vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const glm::vec4 kGreen(0.0f, 1.0f, 0.0f, 1.0f);
const glm::vec4 kBlue(0.0f, 0.0f, 1.0f, 1.0f);
}  // namespace

void NeedleRotation::start() {
    rot0 = transform().localRotation();
    playerhandler = getComponentInParent<vehicle::VehicleController>();
}

void NeedleRotation::update() {
    if (playerhandler)
        SetNeedle(0.0f);
}

void NeedleRotation::SetNeedle(float /*vel*/) {
    const vehicle::VehicleController& car = *playerhandler;
    // At 3000 rpm the turn is 3000 * 30 / 1000 = 90 degrees.
    transform().setLocalRotation(
        engine::quatFromEuler({Xangle, 0.0f, car.engineRpm * maxAngle / maxVel}));
    if (Speedtxt)
        Speedtxt->text = std::to_string(static_cast<int>(car.speed));
    gearst = car.currentGear;
    if (!Geartxt)
        return;
    // Speed decides first: at 1 or below the label shows N even with a gear engaged.
    if (gearst >= 1 && car.speed > 1.0f) {
        Geartxt->colour = kWhite;
        Geartxt->text = std::to_string(gearst);
    } else if (car.speed > 1.0f) {
        Geartxt->colour = kGreen;
        Geartxt->text = "D";
    } else {
        Geartxt->colour = kBlue;
        Geartxt->text = "N";
    }
}

}  // namespace instruments
