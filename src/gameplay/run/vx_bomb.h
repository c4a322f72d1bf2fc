#pragma once
// The bomb of the bomb-mode car: once armed, its light blinks and it beeps,
// faster as its health falls (1 per second at full health, 5 at none).

#include "platform/engine.h"

namespace engine {
class AudioSource;
class Light;
}  // namespace engine

namespace gameplay {

class VX_PlayerHandler;

class VX_Bomb : public engine::Behaviour<VX_Bomb> {
  public:
    void start() override;
    void fixedUpdate() override;

    float signalTimer() const { return signalTimer_; }

  private:
    engine::Ref<VX_PlayerHandler> handler_;
    engine::Ref<engine::Light> bombLight_;
    engine::Ref<engine::AudioSource> bombTimerAudioSource_;
    float signalTimer_ = 0.0f;
};

}  // namespace gameplay
