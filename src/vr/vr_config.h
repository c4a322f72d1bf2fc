#pragma once
// Puts a scene on the flat screen or in the stereo view when its objects are
// created (the stored "VR" choice), switches to the flat camera and UI while
// a stereo run is paused, and shows the stereo level dialogs before moving
// to the scene stored as "VRLocation". One in each menu and highway scene.

#include "menus/roles/menu_roles.h"
#include "platform/engine.h"

namespace vr {

class vrConfig final : public engine::Behaviour<vrConfig>, public menus::PauseCanvasSwitch {
  public:
    static constexpr float kLevelDialogSeconds = 3.0f;

    // Authored in the scene; a missing one is skipped.
    engine::Ref<engine::SceneObject> vrUI;
    engine::Ref<engine::SceneObject> normalUI;
    engine::Ref<engine::SceneObject> vrCamera;
    // Only its camera component is switched; the object stays active.
    engine::Ref<engine::SceneObject> normalCamera;
    engine::Ref<engine::SceneObject> vrLevelUpobj;
    engine::Ref<engine::SceneObject> vrLevelFailobj;

    vrConfig();

    // The scene's one, found when asked.
    static vrConfig* Instance();

    void awake() override;

    // Called by the pause panel in stereo play: true shows the flat camera
    // and UI, false brings back the stereo rig and UI.
    void setNormalCanvasonPause(bool pause) override;
    void vrLevelUP();
    void vrLevelFail();
    engine::Routine loadLevel();

  private:
    void applyStereo(bool stereo);
};

}  // namespace vr
