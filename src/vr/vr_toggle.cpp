/*
 * Keeps two toggles and two loading panels in step with the stored stereo choice. awake sets them
 * from the store, then start subscribes one handler to each toggle. A handler whose toggle goes on
 * stores the choice, locks its own toggle and switches the other off, and onDestroy drops both
 * subscriptions.
 */
#include "vr/vr_toggle.h"

#include "saved_state/saved_game.h"

namespace vr {
namespace {

void setActive(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (object)
        object->setActive(on);
}

void setToggle(const engine::Ref<engine::Toggle>& toggle, bool on, bool interactable) {
    if (!toggle)
        return;
    toggle->setIsOn(on);
    toggle->interactable = interactable;
}

}  // namespace

void vrToggle::awake() {
    const bool stereo = saved_state::SavedGame::current().vrOn();
    // No handler is subscribed yet, so these raise nothing of ours.
    setToggle(vrTogglebtn, stereo, !stereo);
    setToggle(simpleToggleButton, !stereo, stereo);
    setActive(vrLoading, stereo);
    setActive(normLoading, !stereo);
}

void vrToggle::start() {
    if (vrTogglebtn) {
        stereoToken_ =
            vrTogglebtn->onValueChanged.subscribe([this](bool on) { toggleValueChanged(on); });
    }
    if (simpleToggleButton) {
        flatToken_ = simpleToggleButton->onValueChanged.subscribe(
            [this](bool on) { simpleValueChanged(on); });
    }
}

// The handlers capture this, so they must not stay subscribed after the component is gone.
void vrToggle::onDestroy() {
    if (vrTogglebtn)
        vrTogglebtn->onValueChanged.unsubscribe(stereoToken_);
    if (simpleToggleButton)
        simpleToggleButton->onValueChanged.unsubscribe(flatToken_);
}

void vrToggle::toggleValueChanged(bool state) {
    // Switching this toggle off from simpleValueChanged arrives here as a change to false.
    // Returning at once keeps the two handlers from answering each other and leaves the stored
    // choice to the one that went on.
    if (!state)
        return;
    saved_state::SavedGame::current().setVrOn(true);
    if (simpleToggleButton)
        simpleToggleButton->interactable = true;
    if (vrTogglebtn)
        vrTogglebtn->interactable = false;
    if (simpleToggleButton)
        simpleToggleButton->setIsOn(false);
    setActive(vrLoading, true);
    setActive(normLoading, false);
}

void vrToggle::simpleValueChanged(bool state) {
    if (!state)
        return;
    saved_state::SavedGame::current().setVrOn(false);
    if (simpleToggleButton)
        simpleToggleButton->interactable = false;
    setToggle(vrTogglebtn, false, true);
    setActive(vrLoading, false);
    setActive(normLoading, true);
}

}  // namespace vr
