#pragma once
// A radial blur out from the middle of the screen that grows with the
// player's speed: nothing up to startKmh, full at fullKmh, and only towards
// the edges, so the road ahead stays sharp. Switched with the stored bloom
// option (the image-effects switch of the options).

#include <memory>

#include "platform/engine.h"
#include "platform/image_effects.h"

namespace vehicle {
class VehicleController;
}

namespace effects {

class SpeedBlur : public engine::Behaviour<SpeedBlur, image_effects::PostEffectsBase> {
  public:
    float startKmh = 150.0f;
    float fullKmh = 300.0f;
    // Fraction of the distance to the centre the outermost sample reaches at full speed.
    float maxReach = 0.05f;

    // 0..1 for a speed in km/h.
    float strengthAt(float kmh) const;

    SpeedBlur();
    void onEnable() override;
    void update() override;
    // Nothing to blur below startKmh or with the option off.
    bool idleThisFrame() const override { return strength_ <= 0.0f || !material_; }
    bool drawsIntoWindow() const override { return true; }

  protected:
    void processImage(image_effects::ImageGraphics& graphics,
                      const image_effects::RenderTexture& source,
                      const image_effects::RenderTexture& destination) override;

  private:
    std::shared_ptr<image_effects::Material> material_;
    float strength_ = 0.0f;
    engine::KeptFind<vehicle::VehicleController> car_;
};

}  // namespace effects
