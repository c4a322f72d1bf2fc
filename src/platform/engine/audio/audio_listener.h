#pragma once
// The ears of the scene, usually on the camera. Of several enabled listeners
// the one enabled last hears; with none enabled the game is silent.
// `volume` (0..1) and `pause` apply to all sound: a paused listener holds
// every source where it is, including ones started while paused.

#include "platform/engine/component.h"
#include "platform/engine/service_field.h"

namespace engine {

// What the game sets on the listener, kept by the engine.
struct ListenerSettings {
    float volume = 1.0f;
    bool pause = false;
};

class AudioListener final : public Behaviour<AudioListener> {
  public:
    static inline const detail::ServiceField<ListenerSettings, float, &ListenerSettings::volume>
        volume{};
    static inline const detail::ServiceField<ListenerSettings, bool, &ListenerSettings::pause>
        pause{};

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
