#pragma once
// The cockpit hands on a player car: hidden at first, shown 2 s after a
// highway scene starts on the flat screen and 1 s after it starts in the
// stereo view; never in the main menu.

#include "platform/engine.h"

namespace vr {

class HanydyHands final : public engine::Behaviour<HanydyHands> {
  public:
    static constexpr float kFlatSeconds = 2.0f;
    static constexpr float kStereoSeconds = 1.0f;

    engine::Ref<engine::SceneObject> hands;

    HanydyHands();
    void start() override;
    engine::Routine EnableHands(float seconds);
};

}  // namespace vr
