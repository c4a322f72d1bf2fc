/*
 * Eases a lamp's brightness towards a target that depends on its kind and on the car's beams,
 * braking and gear direction. start finds the car above the lamp and the Light beside it, and
 * update does nothing without both. The brake light's trail follows the eased brightness, not the
 * target.
 */
#include "platform/vehicle/vehicle_light.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/render/light.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace vehicle {

namespace {
// Below this a lamp counts as dark and shows no trail.
constexpr float kTrailThreshold = 0.05f;
}  // namespace

float VehicleLight::targetIntensity(const VehicleController& car) const {
    switch (kind) {
        case LightKind::HeadLight:
            if (car.highBeamHeadLightsOn)
                return highBeamIntensity;
            return car.lowBeamHeadLightsOn ? lowBeamIntensity : 0.0f;
        case LightKind::BrakeLight:
            if (car.braking())
                return brakingIntensity;
            return car.lowBeamHeadLightsOn || car.highBeamHeadLightsOn ? tailIntensity : 0.0f;
        case LightKind::ReverseLight:
            return car.reversing() ? reverseIntensity : 0.0f;
    }
    return 0.0f;
}

void VehicleLight::start() {
    car_ = getComponentInParent<VehicleController>();
    light_ = getComponent<engine::Light>();
    const auto& trailTemplate = VehicleSettings::instance().tailLightTrails;
    // Made once, and only for brake lights when a template is set. It starts inactive until update
    // finds the lamp glowing.
    if (kind == LightKind::BrakeLight && trailTemplate && !trail_) {
        trail_ = &engine::runtime().instantiate(*trailTemplate, transform(), false);
        trail_->setActive(false);
    }
}

void VehicleLight::update() {
    if (!car_ || !light_)
        return;
    float target = targetIntensity(*car_);
    float current = light_->intensity();
    // Covers a share of the remaining gap: response 10 at 0.02 s closes 20 % of it. The cap of 1
    // stops a long frame from overshooting the target.
    float step = std::min(1.0f, engine::time().deltaTime() * response);
    light_->setIntensity(std::max(0.0f, current + (target - current) * step));
    if (kind == LightKind::HeadLight)
        light_->setRange(car_->highBeamHeadLightsOn ? highBeamRange : lowBeamRange);
    if (trail_)
        trail_->setActive(light_->intensity() > kTrailThreshold);
}

}  // namespace vehicle
