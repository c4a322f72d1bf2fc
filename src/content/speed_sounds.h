#pragma once
// The sounds of going fast, on a player car: wind rising with the square of
// the speed, tyre roar on the road while wheels touch it, and a rushing boost
// while the boost is pressed. Loops made once, levels set each frame from
// what the vehicle platform reports.

#include "platform/engine.h"
#include "platform/engine/audio.h"

namespace vehicle {
class VehicleController;
}

namespace content {

class SpeedSounds : public engine::Behaviour<SpeedSounds> {
  public:
    static constexpr float kWindFullKmh = 260.0f;
    static constexpr float kTyreFullKmh = 200.0f;

    // 0..1 levels for a speed in km/h.
    static float windLevel(float kmh);
    static float tyreLevel(float kmh);

    void start() override;
    void update() override;

  private:
    engine::Ref<engine::AudioSource> wind_;
    engine::Ref<engine::AudioSource> tyres_;
    engine::Ref<engine::AudioSource> boost_;
    // The car on this object, found once rather than every frame.
    engine::Ref<vehicle::VehicleController> car_;
};

}  // namespace content
