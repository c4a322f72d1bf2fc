#pragma once
// The main menu's choice between the flat screen and the stereo view: two
// toggles of which the one that is on cannot be touched, so the player can
// only switch to the other; writes "VR" and shows the loading panel of the
// view the next scene will use.

#include "platform/engine.h"
#include "platform/engine/ui/toggle.h"

namespace vr {

class vrToggle final : public engine::Behaviour<vrToggle> {
  public:
    engine::Ref<engine::Toggle> vrTogglebtn;
    engine::Ref<engine::Toggle> simpleToggleButton;
    engine::Ref<engine::SceneObject> normLoading;
    engine::Ref<engine::SceneObject> vrLoading;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void toggleValueChanged(bool state);
    void simpleValueChanged(bool state);

  private:
    engine::SubscriptionToken stereoToken_ = 0;
    engine::SubscriptionToken flatToken_ = 0;
};

}  // namespace vr
