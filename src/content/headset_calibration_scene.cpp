/*
 * Fills an empty scene with a dim sky, a head-tracked stereo camera and a small panel, then
 * connects them to the calibration behaviour. The behaviour is created last because it needs the
 * tracker, the prompt and the button to exist. From then on it holds references to them, and a
 * click on the button is passed to its Confirm.
 */
#include "content/headset_calibration_scene.h"

#include "content/content.h"
#include "content/ui_kit.h"
#include "platform/engine/render.h"
#include "platform/vr.h"

namespace content {

void buildHeadsetCalibration(engine::Scene& scene) {
    engine::SceneObject& look = scene.createObject("Render Settings");
    auto& settings = look.addComponent<engine::RenderSettings>();
    settings.skyTop = {0.04f, 0.05f, 0.09f, 1.0f};
    settings.skyHorizon = {0.12f, 0.14f, 0.2f, 1.0f};
    settings.skyGround = {0.05f, 0.05f, 0.06f, 1.0f};

    engine::SceneObject& rigObject = scene.createObject("VR Camera");
    rigObject.transform().setPosition({0.0f, 1.6f, 0.0f});
    auto& rig = rigObject.addComponent<vr::StereoRig>();
    auto& tracker = rigObject.addComponent<vr::HeadTracker>();
    rigObject.addComponent<vr::GazeInput>();

    vr::StereoUiRoot& ui = vr::createStereoUiRoot("VR UI", &rig);
    engine::Image& box = ui::panel(ui.sceneObject(), "Calibration Box", {0.5f, 0.5f},
                                   {620.0f, 300.0f}, {0.0f, 0.0f}, {0.04f, 0.05f, 0.07f, 0.85f});
    engine::Text& heading = ui::text(box.sceneObject(), "Calibration Title", "HEADSET", 36.0f,
                                     engine::TextAlign::MiddleCenter, ui::kGold, true);
    ui::rectOf(heading).sizeDelta = {560.0f, 50.0f};
    ui::rectOf(heading).anchoredPosition = {0.0f, 110.0f};
    // The text starts empty because the calibration behaviour receives this object as its prompt.
    // Its centre lies 50 units below the title's and both are 50 high, so they meet without
    // overlapping.
    engine::Text& prompt = ui::text(box.sceneObject(), "Calibration Prompt", "", 24.0f,
                                    engine::TextAlign::MiddleCenter, ui::kWhite);
    ui::rectOf(prompt).sizeDelta = {560.0f, 50.0f};
    ui::rectOf(prompt).anchoredPosition = {0.0f, 60.0f};
    // Straight ahead: resting the gaze on it is looking ahead and confirming.
    engine::Button& confirm = ui::button(box.sceneObject(), "Calibration Confirm", "CONFIRM",
                                         {220.0f, 60.0f}, {0.0f, 0.0f}, ui::kAccentButton);

    auto& steps = scene.createObject("Calibration").addComponent<vr::HeadsetCalibration>();
    steps.tracker = &tracker;
    steps.prompt = &prompt;
    steps.confirmButton = &confirm.sceneObject();
    steps.returnScene = kMainMenuScene;
    // The handler captures an engine reference and tests it before use, so a click that arrives
    // after the behaviour is gone does nothing.
    confirm.onClick.subscribe([self = engine::Ref<vr::HeadsetCalibration>(&steps)] {
        if (self)
            self->Confirm();
    });
}

}  // namespace content
