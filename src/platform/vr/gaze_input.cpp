/*
 * Turns the point at the left eye's lens centre into a click on the widget there. Each frame
 * update() casts that point into the UI, hands the widget found, or null, to the dwell counter,
 * clicks if the dwell or the button says so, and then copies the state to both eyes' lens passes.
 * The reticles come last, so they show this frame's progress.
 */
#include "platform/vr/gaze_input.h"

#include "platform/engine/engine.h"
#include "platform/engine/input/input.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/vr/lens.h"
#include "platform/vr/stereo_rig.h"

namespace vr {

void GazeInput::update() {
    StereoRig* looking = rig ? rig.get() : getComponent<StereoRig>();
    engine::Camera* eye = looking ? looking->eye(Eye::Left) : nullptr;
    if (!eye || !eye->isActiveAndEnabled())
        return;
    const glm::vec2 pixels(static_cast<float>(eye->pixelWidth()),
                           static_cast<float>(eye->pixelHeight()));
    // The lens centre shows the undistorted picture's point there.
    const glm::vec2 centre = lensCentre(looking->profile, 1.0f);
    // The lens centre is measured up from the bottom and the UI's pixels down from the top, hence
    // 1 - y. With a shift of 0.1 and an eye 1000 pixels wide, x is 550.
    const glm::vec2 pixel(centre.x * pixels.x, (1.0f - centre.y) * pixels.y);
    engine::UiSystem& system = engine::ui();
    const auto hit = system.raycastSeenBy(*eye, pixels, pixel);
    engine::SceneObject* target = nullptr;
    if (hit && hit->target) {
        // A widget that cannot be used counts as nothing, which resets the dwell.
        for (const auto* widget : hit->target->getComponents<engine::Selectable>()) {
            if (widget->isInteractable())
                target = hit->target;
        }
    }
    gazed_ = target;
    dwell_.dwellSeconds = dwellSeconds;
    const engine::Input& in = engine::input();
    const bool button = in.keyDown(headsetButtonKey) || in.gamepadButtonDown(headsetButton);
    const bool dwelt = dwell_.update(target, engine::time().unscaledDeltaTime());
    if (target && (dwelt || button)) {
        // Without this, a gaze still resting here would click a second time when the dwell ran
        // out.
        if (button)
            dwell_.markClicked();
        // A click where the reticle is, in the left eye's half of the screen.
        engine::PointerEvent event;
        event.position = pixel;
        event.pressPosition = pixel;
        system.click(*target, event);
    }
    showReticles(*looking);
}

void GazeInput::showReticles(StereoRig& looking) const {
    for (Eye which : {Eye::Left, Eye::Right}) {
        if (LensCorrection* lens = looking.lens(which)) {
            lens->reticleShown = true;
            lens->reticleProgress = dwell_.progress();
            lens->reticleOnTarget = gazed_.get() != nullptr;
        }
    }
}

}  // namespace vr
