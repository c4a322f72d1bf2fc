/*
 * Copies a parent headlight's state onto a projector on every update, so switching the lamp or
 * changing its colour, intensity or range shows on the road. start looks up both components and
 * must run first; without either, or without a projector material, update does nothing.
 */
#include "effects/lights/vx_headlight_projector.h"

#include <algorithm>
#include <memory>

#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine/render.h"

namespace effects {

HeadlightBeam headlightBeam(float range) {
    // A range of 125 gives t = 0.5, so a 25 m reach and a 35 degree beam.
    const float t = std::clamp((range - 50.0f) / 150.0f, 0.0f, 1.0f);
    return {10.0f + 30.0f * t, 40.0f - 10.0f * t};
}

void VX_HeadlightProjector::start() {
    gpHandler_ = gameplay::VX_GamePlayHandler::Instance();
    projector_ = getComponent<engine::Projector>();
    headlight_ = getComponentInParent<engine::Light>();
    if (projector_ && projector_->material()) {
        // Its own copy, so that colour changes reach this projector only.
        projector_->setMaterial(std::make_shared<engine::Material>(*projector_->material()));
    }
}

void VX_HeadlightProjector::update() {
    if (!projector_ || !headlight_ || !projector_->material())
        return;
    // A lamp that is off switches the projector off too, and it comes back on with the lamp.
    if (!headlight_->enabled()) {
        projector_->setEnabled(false);
        return;
    }
    projector_->setEnabled(true);
    const bool byDay =
        gpHandler_ && gpHandler_->dayOrNight == gameplay::VX_GamePlayHandler::DayOrNight::Day;
    const float f = byDay ? kDayDimming : 1.0f;
    projector_->material()->setColour(headlight_->colour() * headlight_->intensity() * f);
    const HeadlightBeam beam = headlightBeam(headlight_->range());
    projector_->setClipPlanes(projector_->nearClip(), beam.farClip);
    projector_->setFieldOfView(beam.fieldOfView);
}

}  // namespace effects
