#pragma once
// The lens-correction pass of one eye camera: barrel pre-distortion about the
// eye's lens centre with each colour drawn from its own radius (the lens
// bends red and blue by different amounts), black outside the picture, and
// the gaze reticle at the lens centre: a ring that fills as a dwell runs.

#include "platform/engine/render/post_effect.h"
#include "platform/vr/viewer_profile.h"

namespace vr {

class LensCorrection final : public engine::Behaviour<LensCorrection, engine::PostEffect> {
  public:
    // +1 for the left eye, -1 for the right one.
    float towardsNose = 1.0f;
    ViewerProfile profile = ViewerProfile::current();

    bool reticleShown = true;
    // 0..1: how much of the ring is filled.
    float reticleProgress = 0.0f;
    // Pointing at something that a dwell would click.
    bool reticleOnTarget = false;

    void renderImage(engine::PostContext& context, const engine::RenderTarget& source,
                     const engine::RenderTarget& destination) override;
};

}  // namespace vr
