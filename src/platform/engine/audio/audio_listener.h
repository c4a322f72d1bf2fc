#pragma once
// The ears of the scene, usually on the camera. Of several enabled listeners
// the one enabled last hears; with none enabled the game is silent.
// `volume` (0..1) and `pause` apply to all sound: a paused listener holds
// every source where it is, including ones started while paused.

#include "platform/engine/component.h"

namespace engine {

class AudioListener final : public Behaviour<AudioListener> {
  public:
    static inline float volume = 1.0f;
    static inline bool pause = false;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
