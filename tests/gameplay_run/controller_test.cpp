/*
 * Runs the gameplay controller in a small highway scene and follows a run from load to restart:
 * the mode from the saved index, the spawn events, the countdown, the music, pausing and the
 * changes of scene. The fixture's load builds the scene from the given options, and the car
 * appears only with the step after it, so a test can still change things in between. The events
 * are static and outlive a scene, so listeners added here are removed by hand.
 */
#include <gmock/gmock.h>

#include "gameplay/run/vx_bomb.h"
#include "gameplay_run/highway_test_scene.h"
#include "platform/engine/audio.h"
#include "saved_state/keys.h"

using gameplay::VX_GamePlayHandler;
using run_test::HighwayTestScene;
using testing::ElementsAre;
using Mode = VX_GamePlayHandler::Mode;
namespace keys = saved_state::keys;

namespace {

using ControllerTest = HighwayTestScene;

TEST_F(ControllerTest, StoredModeIndexSelectsTheModeAndBombModeDrivesTheBombCar) {
    const struct {
        int stored;
        Mode mode;
    } cases[] = {{0, Mode::OneWay}, {1, Mode::TwoWay},  {2, Mode::TimeAttack},
                 {7, Mode::OneWay}, {-1, Mode::OneWay}, {3, Mode::Bomb}};
    // Indexes outside the known modes, such as 7 and -1, fall back to OneWay. Bomb comes last
    // because the checks after the loop use the scene loaded last.
    for (const auto& c : cases) {
        load({.mode = c.stored});
        EXPECT_EQ(controller().mode, c.mode) << c.stored;
    }
    step();
    EXPECT_EQ(car().name(), "VX_BombCourier(Clone)");
    EXPECT_NE(car().getComponentInChildren<gameplay::VX_Bomb>(), nullptr);
}

TEST_F(ControllerTest,
       SpawnRaisesSpawnedThenDisabledBeforePlacingTheCarThenEnablesAfterFourSeconds) {
    std::vector<std::string> events;
    auto spawned = VX_GamePlayHandler::OnPlayerSpawned.subscribe([&](engine::SceneObject& car) {
        events.push_back("spawned " + car.name() + " at z " +
                         std::to_string(car.transform().position().z));
    });
    auto disabled =
        VX_GamePlayHandler::OnPlayerDisabled.subscribe([&] { events.push_back("disabled"); });
    auto enabled =
        VX_GamePlayHandler::OnPlayerEnabled.subscribe([&] { events.push_back("enabled"); });
    load();
    // The clone starts from its template's pose, so moving the template to z 50 lets the spawned
    // event show that it fires before the car is put on the spawn point.
    engine.findTemplate("VX_Pipit")->transform().setPosition({0, 0, 50});
    step();
    EXPECT_THAT(events, ElementsAre("spawned VX_Pipit(Clone) at z 50.000000", "disabled"));
    EXPECT_NEAR(car().transform().position().z, 0.0f, 0.5f) << "then moved to the spawn point";
    EXPECT_TRUE(controller().gameplayCanvas->enabled());
    EXPECT_FALSE(controller().gameoverCanvas->enabled());

    // 3.9 seconds stay just short of the four-second countdown, and the further 0.12 passes it.
    runFor(3.9f);
    EXPECT_FALSE(controller().gameStarted);
    runFor(0.12f);
    EXPECT_TRUE(controller().gameStarted);
    EXPECT_THAT(events, ElementsAre(testing::_, "disabled", "enabled"));
    // The lambdas hold references to the local events list, so they must be gone before the test
    // returns.
    VX_GamePlayHandler::OnPlayerSpawned.unsubscribe(spawned);
    VX_GamePlayHandler::OnPlayerDisabled.unsubscribe(disabled);
    VX_GamePlayHandler::OnPlayerEnabled.unsubscribe(enabled);
}

// The volume stays at 0 for half a second and then gains 1 per second: 0.5 after one second. The
// pause holds it there, and the last 0.6 seconds cover the remaining 0.5.
TEST_F(ControllerTest, MusicIsSilentAtLoadRisesFromHalfASecondAndPausingHaltsTheRise) {
    load();
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    runFor(0.5f);
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    runFor(0.5f);
    EXPECT_NEAR(engine::AudioListener::volume, 0.5f, 0.03f);
    controller().Paused();
    runFor(1.0f);
    EXPECT_NEAR(engine::AudioListener::volume, 0.5f, 0.03f);
    controller().Paused();
    runFor(0.6f);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    auto* music = engine.findObject("GamePlay Soundtrack");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(&music->transform().parent()->sceneObject(), &controller().sceneObject());
}

TEST_F(ControllerTest, PausingTwiceResumesAndEachCallRaisesOneEvent) {
    load();
    int paused = 0;
    int resumed = 0;
    auto p = VX_GamePlayHandler::OnPaused.subscribe([&] { ++paused; });
    auto r = VX_GamePlayHandler::OnResumed.subscribe([&] { ++resumed; });
    controller().Paused();
    EXPECT_TRUE(controller().paused);
    controller().Paused();
    EXPECT_FALSE(controller().paused);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
    VX_GamePlayHandler::OnPaused.unsubscribe(p);
    VX_GamePlayHandler::OnResumed.unsubscribe(r);
}

TEST_F(ControllerTest, DarkScenesTurnTheLowBeamsOn) {
    const struct {
        int dayOrNight;
        bool lowBeams;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        load({.dayOrNight = c.dayOrNight});
        step();
        EXPECT_EQ(car().getComponent<vehicle::VehicleController>()->lowBeamHeadLightsOn, c.lowBeams)
            << c.dayOrNight;
    }
}

TEST_F(ControllerTest, RestartReloadsTheSceneAndMainMenuLoadsIndexZero) {
    load();
    step();
    // The reloaded scene has the same name, so the name alone would not show a reload; the
    // reference going empty shows that the old controller was destroyed.
    engine::Ref<VX_GamePlayHandler> first(&controller());
    controller().RestartGame();
    step();
    EXPECT_FALSE(first);
    EXPECT_EQ(engine.activeScene().name(), "Highway Test");
    controller().MainMenu();
    step();
    EXPECT_EQ(engine.activeScene().buildIndex(), 0);
    EXPECT_EQ(VX_GamePlayHandler::Instance(), nullptr);
}

}  // namespace
