#pragma once
// The screens' shared sounds: every sliding element uses one slide sound and
// every counter one counting sound. The sound object is named after its clip;
// whoever needs it first makes it on the main camera's object.

#include "gameplay/settings/named_refs.h"
#include "platform/engine.h"

namespace engine {
class AudioSource;
}

namespace menus {

struct SharedSoundSpec {
    bool loop = false;
    bool playNow = false;
};

// The sound source of the object named after the clip, made if there is none
// (null when it has to be made and the scene has no main camera).
engine::AudioSource* sharedSound(const gameplay::ClipRef& clip, SharedSoundSpec spec);

// A fire-and-forget click or cue on the main camera's object; nothing without one.
void playOnMainCamera(const gameplay::ClipRef& clip);

}  // namespace menus
