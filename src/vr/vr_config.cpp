/*
 * Switches one scene between two sets of objects, flat and stereo, through a single helper that
 * awake drives from the stored choice and the pause message drives from the pause state. The two
 * level messages each show a dialog and start the same routine, which waits and then loads the
 * stored scene.
 */
#include "vr/vr_config.h"

#include "platform/engine/render.h"
#include "saved_state/saved_game.h"

namespace vr {
namespace {

void setActive(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (object)
        object->setActive(on);
}

}  // namespace

vrConfig* vrConfig::Instance() {
    return engine::Engine::current().findObjectOfType<vrConfig>();
}

vrConfig::vrConfig() {
    // A control or an animation event in a scene reaches them by name.
    onMessage("vrLevelUP", &vrConfig::vrLevelUP);
    onMessage("vrLevelFail", &vrConfig::vrLevelFail);
    onMessage("setNormalCanvasonPause", &vrConfig::setNormalCanvasonPause);
    onRoutine("loadLevel", &vrConfig::loadLevel);
}

void vrConfig::awake() {
    applyStereo(saved_state::SavedGame::current().vrOn());
}

void vrConfig::applyStereo(bool stereo) {
    setActive(vrCamera, stereo);
    if (normalCamera) {
        if (auto* camera = normalCamera->getComponent<engine::Camera>())
            camera->setEnabled(!stereo);
    }
    setActive(normalUI, !stereo);
    setActive(vrUI, stereo);
}

void vrConfig::setNormalCanvasonPause(bool pause) {
    // The flag is inverted because a pause needs the flat view. The stored choice is not read
    // here, so false brings up the stereo view even in flat play.
    applyStereo(!pause);
}

void vrConfig::vrLevelUP() {
    setActive(vrLevelUpobj, true);
    startRoutine(loadLevel());
}

void vrConfig::vrLevelFail() {
    setActive(vrLevelFailobj, true);
    startRoutine(loadLevel());
}

engine::Routine vrConfig::loadLevel() {
    co_await engine::wait(kLevelDialogSeconds);
    const std::string location = saved_state::SavedGame::current().vrLocation();
    // Nothing stored: the dialog stays up.
    if (!location.empty())
        engine::runtime().loadScene(location);
}

}  // namespace vr
