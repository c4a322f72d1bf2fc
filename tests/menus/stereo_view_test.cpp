// The stereo view through the game's own scenes: the menu's view toggles,
// the highway in the headset, pause on the flat screen and back, and the
// stereo menu driven by gaze.

#include <gtest/gtest.h>

#include "content/content.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "menu_fixture.h"
#include "menus/options/vx_options_handler.h"
#include "platform/engine/render.h"
#include "platform/vr.h"

namespace menus_test {
namespace {

// Adds one question to MenuFixture, whether the running scene is shown in stereo, which the cases
// ask again after each change of scene or view.
class StereoView : public MenuFixture {
  protected:
    // Stereo needs a main camera that draws the world UI and an active VR UI object. Both are
    // looked up on every call, so the answer stays right after a scene change, and a missing
    // camera counts as flat.
    bool inStereo() {
        const engine::Camera* main = engine::Camera::main();
        return main && main->drawsWorldUi() && object("VR UI").activeSelf();
    }
};

TEST_F(StereoView, TheToggleChoosesTheHeadsetForTheNextSceneAndPauseShowsTheFlatView) {
    openMenu();
    EXPECT_FALSE(inStereo());
    auto* headset = object("VR View Toggle").getComponent<engine::Toggle>();
    ASSERT_TRUE(headset->interactable);
    headset->setIsOn(true);
    step();
    EXPECT_TRUE(saved().vrOn());
    EXPECT_FALSE(inStereo()) << "the menu stays flat until the next scene";
    EXPECT_TRUE(object("VR Loading").activeSelf());

    // The stored choice takes effect with this load. The frame after it lets the new scene settle
    // before its view is checked.
    engine.loadSceneNow(content::kHighwayDayScene);
    step();
    ASSERT_TRUE(inStereo());
    EXPECT_FALSE(object("Normal UI").activeSelf());
    // The driver's hands on the wheel a second into the stereo run.
    const engine::SceneObject* player = gameplay::VX_GamePlayHandler::Instance()->player();
    ASSERT_NE(player, nullptr);
    const engine::Transform* hands = player->transform().find("Dashboard/Hands");
    ASSERT_NE(hands, nullptr);
    EXPECT_FALSE(hands->sceneObject().activeSelf());
    // The hands start hidden and are due after one second; 1.1 leaves a little room beyond that.
    runFor(1.1f);
    EXPECT_TRUE(hands->sceneObject().activeSelf());
    auto* pause = engine.findObjectOfType<menus::VX_OptionsHandler>();
    ASSERT_NE(pause, nullptr);
    // Despite the method's name, 0 is the call that brings up the flat view for the pause, and 1
    // below returns to stereo.
    pause->ResumeGame(0);
    step();
    EXPECT_FALSE(inStereo());
    EXPECT_TRUE(object("Normal UI").activeSelf());
    EXPECT_TRUE(engine.findObject("VX_CarCamera")->getComponent<engine::Camera>()->enabled());
    pause->ResumeGame(1);
    step();
    EXPECT_TRUE(inStereo());
}

TEST_F(StereoView, TheHeadsetMenuStartsAHighwayByGaze) {
    // Stored before the menu opens, since a menu that is already open would stay flat.
    saved().setVrOn(true);
    openMenu();
    ASSERT_TRUE(inStereo());
    // Look for the first highway's button: down a little more each time,
    // then across to the left, until the gaze rests on it.
    auto* gaze = engine.findObjectOfType<vr::GazeInput>();
    ASSERT_NE(gaze, nullptr);
    // The button is found by its object name, "VR " followed by the name of the scene it starts.
    engine::SceneObject& drive = object("VR " + engine.sceneName(content::kHighwayDayScene));
    auto& in = engine::input();
    // Holds a stick axis until the gaze meets the button or the frames run out. The axis is
    // released on both ways out, or the view would go on turning during the steps that follow.
    auto turn = [&](engine::GamepadAxis axis, float value, int frames) {
        for (int i = 0; i < frames && gaze->gazedAt() != &drive; ++i) {
            in.simulateGamepadAxis(axis, value);
            step();
        }
        in.simulateGamepadAxis(axis, 0.0f);
    };
    // Sweeps the view in rows. Each pass recentres with the O key, looks down for 0, 2, 4 and up
    // to 38 frames, then turns left for at most 40. Once the gaze is on the button, every loop
    // ends and the head stays there.
    for (int down = 0; down < 40 && gaze->gazedAt() != &drive; down += 2) {
        tap(engine::Key::O);
        turn(engine::GamepadAxis::RightY, -0.3f, down);
        turn(engine::GamepadAxis::RightX, -0.3f, 40);
    }
    const bool found = gaze->gazedAt() == &drive;
    ASSERT_TRUE(found) << "the gaze never met the button";
    // Nothing is pressed: keeping the gaze on the button has to be enough to load the highway.
    EXPECT_TRUE(runner.runUntil(
        [&] { return engine.activeScene().buildIndex() == content::kHighwayDayScene; }, 400));
    EXPECT_TRUE(inStereo());
}

// The flat opening comes first on purpose in this order: it must neither show the logo nor use up
// its single showing.
TEST_F(StereoView, TheHeadsetLogoShowsOnTheFirstStereoSceneOnlyAndNeverFlat) {
    openMenu();
    EXPECT_FALSE(object("Headset Logo").activeSelf()) << "flat";
    saved().setVrOn(true);
    openMenu();
    EXPECT_TRUE(object("Headset Logo").activeSelf());
    // 2.6 seconds outlast the logo. The highway loaded next is a new stereo scene, and there it
    // must stay hidden.
    runFor(2.6f);
    EXPECT_FALSE(object("Headset Logo").activeSelf());
    engine.loadSceneNow(content::kHighwayDayScene);
    step();
    EXPECT_FALSE(object("Headset Logo").activeSelf()) << "once per run of the program";
}

TEST_F(StereoView, CalibrationFromTheOptionsWaitsForStillnessThenConfirmsByGaze) {
    openMenu();
    object("Calibrate Headset").getComponent<engine::Button>()->onClick.raise();
    ASSERT_TRUE(runner.runUntil(
        [&] { return engine.activeScene().buildIndex() == content::kHeadsetCalibrationScene; },
        100));
    auto* steps = engine.findObjectOfType<vr::HeadsetCalibration>();
    ASSERT_NE(steps, nullptr);
    auto& in = engine::input();
    // A phone lying level in the headset, still shaking.
    in.simulateAcceleration({-1.0f, 0.0f, 0.0f});
    in.simulateRotationRate({0.3f, 0.0f, 0.0f});
    // Three seconds are longer than the stillness asked for below, so staying in HoldStill shows
    // that time spent shaking does not count.
    runFor(3.0f);
    EXPECT_EQ(steps->step(), vr::HeadsetCalibration::Step::HoldStill);
    EXPECT_FALSE(object("Calibration Confirm").activeSelf());
    in.simulateRotationRate({0.0f, 0.0f, 0.0f});
    // One still second is too short, and 1.7 in all are enough, so the required time lies between
    // the two.
    runFor(1.0f);
    EXPECT_EQ(steps->step(), vr::HeadsetCalibration::Step::HoldStill);
    runFor(0.7f);
    EXPECT_EQ(steps->step(), vr::HeadsetCalibration::Step::LookAhead);
    // The button sits under the reticle once the heading is recentred.
    tap(engine::Key::O);
    // No click is simulated here either; the gaze resting on the button confirms the step.
    EXPECT_TRUE(
        runner.runUntil([&] { return steps->step() == vr::HeadsetCalibration::Step::Done; }, 150));
    const auto* tracker = engine.findObjectOfType<vr::HeadTracker>();
    // The O key was tapped after the shaking, so the heading must read as straight ahead, within
    // 0.01 of zero.
    EXPECT_NEAR(vr::headingOf(tracker->headRotation()), 0.0f, 0.01f);
    EXPECT_TRUE(runner.runUntil(
        [&] { return engine.activeScene().buildIndex() == content::kMainMenuScene; }, 100));
}

}  // namespace
}  // namespace menus_test
