#pragma once
// On a shadow projector under a car: keeps the projector looking straight
// down while it turns with the car's heading, so the blob shadow stays flat
// on the road whatever the car's pitch and roll.

#include "platform/engine.h"

namespace effects {

class VX_ShadowRotConst : public engine::Behaviour<VX_ShadowRotConst> {
  public:
    void start() override;
    void update() override;

  private:
    engine::Ref<engine::Transform> root_;
    // The car's rotation the projector was last turned for: a car that has
    // not turned since needs no new turn.
    engine::Quat turnedFor_{1.0f, 0.0f, 0.0f, 0.0f};
    bool turned_ = false;
};

}  // namespace effects
