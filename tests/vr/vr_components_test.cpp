// The view switching components in small menu and highway scenes: the stored
// choice, the toggles, pause in the stereo view, the level dialogs and the
// cockpit hands.

#include <gtest/gtest.h>

#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "saved_state/keys.h"
#include "support/engine_fixture.h"
#include "vr/hanydy_hands.h"
#include "vr/vr_config.h"
#include "vr/vr_toggle.h"

namespace {

using testing_support::EngineFixture;

// What vrConfig switches, as a scene builds it.
struct Views {
    // These point into the loaded scene and own nothing; each scene load fills them afresh.
    engine::SceneObject* vrUI;
    engine::SceneObject* normalUI;
    engine::SceneObject* vrCamera;
    // The component is kept here, while vrConfig gets the whole object, because the checks below
    // look at enabled() and not at activeSelf().
    engine::Camera* normalCamera;
};

// Creates both views without choosing one. Switching either off is left to vrConfig, so a test
// sees the choice only once the scene has run.
Views addViews(engine::Scene& scene) {
    Views v{};
    v.vrUI = &scene.createObject("VR UI");
    v.normalUI = &scene.createObject("Normal UI");
    v.vrCamera = &scene.createObject("VR Camera");
    engine::SceneObject& camera = scene.createObject("Main Camera");
    v.normalCamera = &camera.addComponent<engine::Camera>();
    auto& config = scene.createObject("vrConfig").addComponent<vr::vrConfig>();
    config.vrUI = v.vrUI;
    config.normalUI = v.normalUI;
    config.vrCamera = v.vrCamera;
    config.normalCamera = &camera;
    return v;
}

// Filled only by the Menu scene's builder. Loading the Highway scene leaves the old pointers in
// place, so read them only while the menu is loaded.
struct Menu {
    engine::Toggle* stereo;
    engine::Toggle* flat;
    engine::SceneObject* vrLoading;
    engine::SceneObject* normLoading;
};

class ViewSwitching : public EngineFixture {
  protected:
    ViewSwitching() {
        // The builder runs at each load, not here, and points views, menu and hands at the new
        // objects. The order of the addScene calls gives the indexes used below: 0 is the menu, 1
        // the highway. The names matter too, since the level dialog test stores "Menu" as its
        // location.
        engine.addScene("Menu", [this](engine::Scene& scene) {
            views = addViews(scene);
            engine::Canvas& canvas = engine::createCanvas("Menu Canvas");
            menu.stereo = &engine::createToggle(canvas.sceneObject(), "VR Toggle", "VR");
            menu.flat = &engine::createToggle(canvas.sceneObject(), "Flat Toggle", "Flat");
            menu.vrLoading = &scene.createObject("VR Loading");
            menu.normLoading = &scene.createObject("Loading");
            auto& toggle = scene.createObject("vrToggle").addComponent<vr::vrToggle>();
            toggle.vrTogglebtn = menu.stereo;
            toggle.simpleToggleButton = menu.flat;
            toggle.vrLoading = menu.vrLoading;
            toggle.normLoading = menu.normLoading;
            // The menu gets hands as well, so that a test can show they stay hidden there.
            addHands(scene);
        });
        engine.addScene("Highway", [this](engine::Scene& scene) {
            views = addViews(scene);
            addHands(scene);
        });
    }

    // The component sits on the car and not on the hands, so hiding the hands does not deactivate
    // the object that has to show them later.
    void addHands(engine::Scene& scene) {
        hands = &scene.createObject("Hands");
        scene.createObject("Car").addComponent<vr::HanydyHands>().hands = hands;
    }

    // All four parts must agree. A half switched scene is neither stereo() nor flat(), so the
    // tests check for the wanted view and not for the absence of the other.
    bool stereo() const {
        return views.vrCamera->activeSelf() && views.vrUI->activeSelf() &&
               !views.normalUI->activeSelf() && !views.normalCamera->enabled();
    }
    bool flat() const {
        return !views.vrCamera->activeSelf() && !views.vrUI->activeSelf() &&
               views.normalUI->activeSelf() && views.normalCamera->enabled();
    }
    // The default of -1 tells a key that was never written from a stored 0 (flat) or 1 (stereo).
    int storedVr() { return engine.prefs().getInt(std::string(saved_state::keys::kVr), -1); }

    Views views{};
    Menu menu{};
    engine::SceneObject* hands = nullptr;
};

TEST_F(ViewSwitching, FreshInstallIsFlatAndTheMenuOffersOnlyTheStereoToggle) {
    engine.loadSceneNow(0);
    step();
    EXPECT_TRUE(flat());
    EXPECT_TRUE(menu.flat->isOn());
    // The toggle of the current view is on and locked, so a click cannot turn it off and leave no
    // view chosen.
    EXPECT_FALSE(menu.flat->interactable);
    EXPECT_FALSE(menu.stereo->isOn());
    EXPECT_TRUE(menu.stereo->interactable);
    EXPECT_TRUE(menu.normLoading->activeSelf());
    EXPECT_FALSE(menu.vrLoading->activeSelf());
    EXPECT_EQ(storedVr(), -1) << "showing the choice writes nothing";

    engine.loadSceneNow(1);
    step();
    EXPECT_TRUE(flat());
}

TEST_F(ViewSwitching, SwitchingInTheMenuChangesOnlyTheNextSceneAndBackAgain) {
    engine.loadSceneNow(0);
    step();
    // No step follows: the stored key, the other toggle and the loading objects must all change
    // within this call.
    menu.stereo->setIsOn(true);
    EXPECT_EQ(storedVr(), 1);
    EXPECT_TRUE(flat()) << "the menu stays as it was created";
    EXPECT_FALSE(menu.flat->isOn());
    EXPECT_TRUE(menu.flat->interactable);
    EXPECT_FALSE(menu.stereo->interactable);
    EXPECT_TRUE(menu.vrLoading->activeSelf());
    EXPECT_FALSE(menu.normLoading->activeSelf());

    // The load replaces views, so stereo() now looks at the highway's objects and not at the
    // menu's.
    engine.loadSceneNow(1);
    step();
    EXPECT_TRUE(stereo());

    engine.loadSceneNow(0);
    step();
    EXPECT_TRUE(stereo()) << "the menu too starts in the stored view";
    EXPECT_TRUE(menu.stereo->isOn());
    EXPECT_FALSE(menu.stereo->interactable);
    menu.flat->setIsOn(true);
    // Going back to flat stores 0; the key is not removed.
    EXPECT_EQ(storedVr(), 0);
    EXPECT_FALSE(menu.stereo->isOn());
    EXPECT_TRUE(menu.stereo->interactable);
    EXPECT_FALSE(menu.flat->interactable);
    EXPECT_TRUE(menu.normLoading->activeSelf());
    engine.loadSceneNow(1);
    step();
    EXPECT_TRUE(flat());
}

TEST_F(ViewSwitching, PauseInStereoShowsTheFlatViewAndResumeBringsTheRigBack) {
    // Stored before the load, because the scene takes its view from the key when it starts.
    engine.prefs().setInt(std::string(saved_state::keys::kVr), 1);
    engine.loadSceneNow(1);
    step();
    ASSERT_TRUE(stereo());
    // Fetched after the load, so that it is the config of the scene now running.
    vr::vrConfig* config = vr::vrConfig::Instance();
    ASSERT_NE(config, nullptr);
    config->setNormalCanvasonPause(true);
    EXPECT_TRUE(flat());
    config->setNormalCanvasonPause(false);
    EXPECT_TRUE(stereo());
}

TEST_F(ViewSwitching, HandsShowAfterTwoSecondsFlatAndOneInStereoAndNeverInTheMenu) {
    runner.setFrameSeconds(0.05f);
    struct Case {
        int vr;
        float hiddenUntil;
    };
    for (const Case c : {Case{0, 2.0f}, Case{1, 1.0f}}) {
        engine.prefs().setInt(std::string(saved_state::keys::kVr), c.vr);
        engine.loadSceneNow(1);
        step();
        EXPECT_FALSE(hands->activeSelf()) << "VR " << c.vr;
        // The step above already took 0.05 s. Flat, this reaches about 1.9 s of the 2 s wait, and
        // the next run about 2.1 s; in stereo the two checks fall at about 0.9 s and 1.1 s.
        runFor(c.hiddenUntil - 0.15f);
        EXPECT_FALSE(hands->activeSelf()) << "VR " << c.vr;
        runFor(0.2f);
        EXPECT_TRUE(hands->activeSelf()) << "VR " << c.vr;

        engine.loadSceneNow(0);
        // Longer than either wait, so hands still hidden here are not merely late.
        runFor(3.0f);
        EXPECT_FALSE(hands->activeSelf()) << "menu, VR " << c.vr;
    }
}

TEST_F(ViewSwitching, LevelDialogsLoadTheStoredLocationAfterThreeSecondsAndAnEmptyOneNothing) {
    engine.loadSceneNow(1);
    auto& config = *vr::vrConfig::Instance();
    engine::SceneObject& up = engine.createObject("Level Up");
    // Starts inactive, so that only vrLevelUP can account for it being shown.
    up.setActive(false);
    config.vrLevelUpobj = &up;
    step();
    config.vrLevelUP();
    EXPECT_TRUE(up.activeSelf());
    // Runs past the three second wait, so this dialog is finished before a location is stored and
    // cannot cause the load checked at the end.
    runFor(4.0f);
    EXPECT_EQ(engine.activeScene().name(), "Highway") << "nothing stored: nothing loads";
    EXPECT_TRUE(up.activeSelf()) << "the dialog stays";

    engine.prefs().setString(std::string(saved_state::keys::kVrLocation), "Menu");
    auto& again = *vr::vrConfig::Instance();
    engine::SceneObject& fail = engine.createObject("Level Failed");
    fail.setActive(false);
    again.vrLevelFailobj = &fail;
    again.vrLevelFail();
    EXPECT_TRUE(fail.activeSelf());
    // 2.8 s and then 3.2 s in all bracket the three second wait, with room for whole frames on
    // both sides.
    runFor(2.8f);
    EXPECT_EQ(engine.activeScene().name(), "Highway");
    runFor(0.4f);
    EXPECT_EQ(engine.activeScene().name(), "Menu");
}

}  // namespace
