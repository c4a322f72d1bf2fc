#pragma once
// A lens flare under a light shines as bright as the light: a third of the
// light's intensity.

#include "platform/engine.h"

namespace engine {
class Light;
class LensFlare;
}  // namespace engine

namespace effects {

class VX_LensFlare : public engine::Behaviour<VX_LensFlare> {
  public:
    void awake() override;
    void update() override;

  private:
    engine::Ref<engine::Light> parentLight_;
    engine::Ref<engine::LensFlare> flare_;
};

}  // namespace effects
