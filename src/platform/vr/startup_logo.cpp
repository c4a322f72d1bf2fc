#include "platform/vr/startup_logo.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/vr/stereo_rig.h"

namespace vr {
namespace {

// Once per run of the program, like the logo of the headset itself.
bool& logoShown() {
    static bool shown = false;
    return shown;
}

}  // namespace

void StartupLogo::start() {
    const bool stereo = rig && rig->isActiveAndEnabled();
    if (!stereo || logoShown()) {
        sceneObject().setActive(false);
        return;
    }
    logoShown() = true;
}

void StartupLogo::update() {
    shown_ += engine::time().unscaledDeltaTime();
    if (shown_ >= kSeconds)
        sceneObject().setActive(false);
}

}  // namespace vr
