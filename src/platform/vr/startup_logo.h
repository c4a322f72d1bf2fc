#pragma once
// The headset's own start-up logo: on the first stereo scene of a run of the
// program, a panel in front of the rig for a few seconds; never again after,
// and never on the flat screen.

#include "platform/engine/component.h"

namespace vr {

class StereoRig;

class StartupLogo final : public engine::Behaviour<StartupLogo> {
  public:
    static constexpr float kSeconds = 2.5f;

    engine::Ref<StereoRig> rig;

    void start() override;
    void update() override;

  private:
    float shown_ = 0.0f;
};

}  // namespace vr
