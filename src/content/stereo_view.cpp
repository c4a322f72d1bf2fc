/*
 * Assembles the headset side of a scene beside its flat camera and UI, and gives vrConfig both
 * halves to switch between. The rig comes first because the stereo UI, the logo and the config are
 * all tied to it. The returned StereoView holds plain pointers to components that live on scene
 * objects, so it owns nothing and must not be used after the scene has gone. stereoDialog() then
 * adds message boxes to such a UI.
 */
#include "content/stereo_view.h"

#include "content/ui_kit.h"
#include "platform/engine/render.h"
#include "platform/vr.h"
#include "vr/vr_config.h"

namespace content {

StereoView addStereoView(engine::Scene& scene, engine::SceneObject& flatCamera,
                         engine::SceneObject* flatUi) {
    StereoView view;
    engine::SceneObject& rigObject = scene.createObject("VR Camera", &flatCamera.transform());
    view.rig = &rigObject.addComponent<vr::StereoRig>();
    // Both views then cut off at the same distance; without a flat camera component the rig keeps
    // its own default.
    if (const auto* camera = flatCamera.getComponent<engine::Camera>())
        view.rig->farClip = camera->farClip();
    // The head is made when the rig first wakes; the tracker finds it then.
    rigObject.addComponent<vr::HeadTracker>();
    rigObject.addComponent<vr::GazeInput>();
    view.ui = &vr::createStereoUiRoot("VR UI", view.rig);

    // The logo has its own UI root, apart from view.ui, so it can come and go without touching the
    // scene's stereo UI.
    vr::StereoUiRoot& logo = vr::createStereoUiRoot("Headset Logo", view.rig);
    engine::Image& plate =
        content::ui::panel(logo.sceneObject(), "Logo Plate", {0.5f, 0.5f}, {520.0f, 240.0f},
                           {0.0f, 0.0f}, {0.02f, 0.02f, 0.03f, 0.95f});
    engine::Text& mark =
        content::ui::text(plate.sceneObject(), "Logo Mark", "( o o )", 56.0f,
                          engine::TextAlign::MiddleCenter, content::ui::kWhite, true);
    content::ui::rectOf(mark).sizeDelta = {480.0f, 90.0f};
    content::ui::rectOf(mark).anchoredPosition = {0.0f, 30.0f};
    engine::Text& name =
        content::ui::text(plate.sceneObject(), "Logo Name", "CORVANE HEADSET", 24.0f,
                          engine::TextAlign::MiddleCenter, content::ui::kSoft, true);
    content::ui::rectOf(name).sizeDelta = {480.0f, 40.0f};
    content::ui::rectOf(name).anchoredPosition = {0.0f, -60.0f};
    logo.sceneObject().addComponent<vr::StartupLogo>().rig = view.rig;

    auto& config = scene.createObject("vrConfig").addComponent<vr::vrConfig>();
    config.vrCamera = &rigObject;
    config.vrUI = &view.ui->sceneObject();
    config.normalCamera = &flatCamera;
    // May be null, when the scene has no flat canvases to switch.
    config.normalUI = flatUi;
    view.config = &config;
    return view;
}

// Child names are built from the dialog's name, so "Pause" gives "Pause Title" and "Pause Line".
// The two 60-unit rows sit 40 above and below the middle, leaving a gap of 20.
engine::SceneObject& stereoDialog(vr::StereoUiRoot& ui, const std::string& name,
                                  const std::string& heading, const std::string& line) {
    engine::Image& box = content::ui::panel(ui.sceneObject(), name, {0.5f, 0.5f}, {560.0f, 220.0f},
                                            {0.0f, 40.0f}, {0.04f, 0.05f, 0.07f, 0.85f});
    engine::Text& title =
        content::ui::text(box.sceneObject(), name + " Title", heading, 40.0f,
                          engine::TextAlign::MiddleCenter, content::ui::kGold, true);
    content::ui::rectOf(title).sizeDelta = {520.0f, 60.0f};
    content::ui::rectOf(title).anchoredPosition = {0.0f, 40.0f};
    engine::Text& text = content::ui::text(box.sceneObject(), name + " Line", line, 22.0f,
                                           engine::TextAlign::MiddleCenter, content::ui::kSoft);
    content::ui::rectOf(text).sizeDelta = {520.0f, 60.0f};
    content::ui::rectOf(text).anchoredPosition = {0.0f, -40.0f};
    // The caller activates the returned object when the dialog is due.
    box.sceneObject().setActive(false);
    return box.sceneObject();
}

}  // namespace content
