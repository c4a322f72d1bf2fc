#pragma once
// Lens flares: a LensFlare on an object (usually one with a Light) is drawn
// as a glowing screen sprite at its position by every camera that has an
// enabled FlareLayer. Opaque surfaces in front of it hide it (fading as they
// cover it).

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace engine {

class LensFlare : public Behaviour<LensFlare> {
  public:
    // 1 is a sprite a fifth of the screen height across; 0 hides it.
    float brightness() const { return brightness_; }
    // Throws std::invalid_argument for a negative brightness.
    void setBrightness(float brightness);
    Vec4 colour() const { return colour_; }
    void setColour(Vec4 colour) { colour_ = colour; }

    void onEnable() override;
    void onDisable() override;

  private:
    float brightness_ = 1.0f;
    Vec4 colour_{1.0f, 0.95f, 0.8f, 1.0f};
};

// On a camera: while enabled, the camera draws the lens flares.
class FlareLayer : public Behaviour<FlareLayer> {};

}  // namespace engine
