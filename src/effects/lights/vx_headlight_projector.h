#pragma once
// Casts a car headlight onto the road: a projector under the headlight takes
// the light's colour and intensity (a tenth of it by day, when the lamp is
// lost in daylight) and reaches further, with a narrower beam, as the light's
// range grows.

#include "platform/engine.h"

namespace engine {
class Light;
class Projector;
}  // namespace engine

namespace gameplay {
class VX_GamePlayHandler;
}

namespace effects {

// Far clip plane and field of view of a headlight projector.
struct HeadlightBeam {
    float farClip;
    float fieldOfView;  // degrees
};
// The beam for a light of this range: 10 m and 40° up to a range of 50,
// 40 m and 30° from 200 on, linear between.
HeadlightBeam headlightBeam(float range);

class VX_HeadlightProjector : public engine::Behaviour<VX_HeadlightProjector> {
  public:
    static constexpr float kDayDimming = 0.1f;

    void start() override;
    void update() override;

  private:
    engine::Ref<gameplay::VX_GamePlayHandler> gpHandler_;
    engine::Ref<engine::Projector> projector_;
    engine::Ref<engine::Light> headlight_;
};

}  // namespace effects
