#pragma once
// Small behaviours of the effect templates.

#include "platform/engine.h"
#include "platform/engine/render.h"

namespace content {

// A dark point lamp with a glow, at `at` below `parent` (in its scene), for a
// behaviour to switch on.
engine::Light& glowLamp(engine::SceneObject& parent, const char* name, glm::vec3 at,
                        glm::vec4 colour, float range, float glow);

// A flash that swells and fades its light over `lifetime` seconds, then
// removes its object (the bomb car's explosion).
class FlashAndFade : public engine::Behaviour<FlashAndFade> {
  public:
    float lifetime = 1.6f;
    float peakIntensity = 6.0f;
    float peakGlow = 9.0f;

    void update() override;

  private:
    float age_ = 0.0f;
};

// Alternates the lights below it, as a siren's beacons do.
class BeaconBlinker : public engine::Behaviour<BeaconBlinker> {
  public:
    float interval = 0.25f;
    float intensity = 1.5f;

    void update() override;

  private:
    float clock_ = 0.0f;
};

// A streak behind a glowing brake light that grows with the car's speed.
class SpeedStreak : public engine::Behaviour<SpeedStreak> {
  public:
    float metresPerKmh = 0.005f;
    float maxLength = 1.2f;

    void lateUpdate() override;
};

}  // namespace content
