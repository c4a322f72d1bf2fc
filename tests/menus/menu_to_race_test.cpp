// Whole flows through the menu: buying, upgrading and painting a car, then
// racing it and coming back; and the same road by keyboard and gamepad alone.

#include <gtest/gtest.h>

#include "content/autopilot.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/run/vx_player_handler.h"
#include "menu_fixture.h"
#include "menus/mods/vx_mod_applier.h"
#include "platform/engine/render.h"

namespace menus_test {
namespace {

using gameplay::VX_GamePlayHandler;

// Drives whole journeys from the main menu to the highway, by clicking named buttons or with
// simulated keys and gamepad buttons only. Every input is followed by at least one frame, because
// panels, focus and scene loading move on as the engine steps. The saved game carries the choices
// across the scene change, while widgets and handlers belong to their scene and have to be fetched
// again after it.
class MenuToRace : public MenuFixture {
  protected:
    // Steps until the highway has replaced the menu; reports whether the
    // loading bar was seen part-way.
    bool waitForHighway(const engine::Slider& bar) {
        bool sawProgress = false;
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions need a function returning
        // void and this one returns a bool.
        EXPECT_TRUE(runner.runUntil(
            [&] {
                // The scene is checked before the bar is read: the bar belongs to the menu, so it
                // must not be touched once the highway has replaced that scene.
                if (engine.activeScene().buildIndex() == content::kHighwayDayScene)
                    return true;
                // Latches on any frame strictly between empty and full. A bar that jumped from 0
                // to 1 would leave it false.
                sawProgress |= bar.value() > 0.0f && bar.value() < 1.0f;
                return false;
            },
            300));
        return sawProgress;
    }
    // Gives a printable name even when nothing is selected, so comparisons need no null check.
    std::string focused() {
        const engine::Selectable* widget = engine::ui().selected();
        return widget ? widget->sceneObject().name() : std::string("(nothing)");
    }
    // Press and release get a frame each, so a following call for the same button counts as a new
    // press.
    void padPress(engine::GamepadButton button) {
        engine::input().simulateGamepadButton(button, true);
        step();
        engine::input().simulateGamepadButton(button, false);
        step();
    }
};

TEST_F(MenuToRace, BuyUpgradePaintSelectRaceAndComeBackWithTheMoneyShown) {
    saved().setCurrency(30000);
    menus::VX_MainMenuHandler* menu = &openMenu();
    press("PLAY Button");
    press("Next Car");
    press("Buy Button");
    // "Next Car" moved the display from car 0 to car 1, hence the price of entry 1.
    const int carPrice = gameplay::VX_PlayerCars::Instance().cars[1].price;
    EXPECT_EQ(saved().currency(), 30000 - carPrice);
    press("Garage Button");
    press("UPGRADES Tab Button");
    press("TOP SPEED Upgrade");
    press("TOP SPEED Upgrade");
    press("PAINT Tab Button");
    // The first press buys the colour and the second, after the label has had a frame to change,
    // paints with it.
    press("Blue Paint");
    step();
    press("Blue Paint");
    // Taken after the last purchase, so that any later difference comes from the race.
    const int moneyBeforeRace = saved().currency();
    EXPECT_LT(moneyBeforeRace, 30000 - carPrice);
    press("Garage Back");
    press("Select Car");
    press("TIME ATTACK Mode");
    press("Highway Day Scene");
    EXPECT_TRUE(menu->loadingScreen->activeSelf());
    EXPECT_TRUE(waitForHighway(*menu->loadingBar)) << "the loading bar rose part-way";
    EXPECT_EQ(saved().selectedModeIndex(), 2);

    VX_GamePlayHandler& run = *VX_GamePlayHandler::Instance();
    // The player's car does not have to exist on the first highway frame, so the handler is polled
    // for it.
    ASSERT_TRUE(runner.runUntil([&] { return run.player() != nullptr; }, 10));
    engine::SceneObject& car = *run.player();
    EXPECT_EQ(car.name(), carName(1));
    auto& mods = *car.getComponent<menus::VX_ModApplier>();
    EXPECT_EQ(mods.speedLevel(), 2);
    // Two of five levels give 2/5 = 0.4 of the span between the template's speed and the maximum.
    // With a template of 200 and a maximum of 260 that would be 200 + 0.4 * 60 = 224.
    EXPECT_FLOAT_EQ(
        car.getComponent<vehicle::VehicleController>()->maxSpeed,
        carTemplate(1).getComponent<vehicle::VehicleController>()->maxSpeed +
            0.4f * (mods.maxUpgradeSpeed -
                    carTemplate(1).getComponent<vehicle::VehicleController>()->maxSpeed));
    EXPECT_EQ(mods.bodyRenderer->sharedMaterial()->colour(), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));

    make("Autopilot").addComponent<content::Autopilot>();
    ASSERT_TRUE(runner.runUntil([&] { return run.gameStarted; }, 400));
    runFor(12.0f);
    auto* scoring = car.getComponent<gameplay::VX_PlayerHandler>();
    // The autopilot may already have ended the run within the 12 s. Ending it by hand only when it
    // is still going keeps the game over from being triggered twice.
    if (!scoring->isGameOver())
        scoring->OnGameOver(0.0f);
    ASSERT_TRUE(runner.runUntil([&] { return run.gameoverCanvas->enabled(); }, 300));
    const int earned = saved().currency() - moneyBeforeRace;
    EXPECT_GT(earned, 0) << "the run paid";

    press("Menu Button");
    runFor(app::kSceneSwitchFadeSeconds + 0.1f);  // the music fades out first
    ASSERT_EQ(engine.activeScene().buildIndex(), content::kMainMenuScene);
    // The pointer from the start of the test belongs to the menu scene that was unloaded, so the
    // new scene's handler is fetched before anything is read.
    menu = menus::VX_MainMenuHandler::Instance();
    EXPECT_EQ(menu->currency->text, std::to_string(moneyBeforeRace + earned) + "$");
    EXPECT_EQ(menu->carIndex, 1) << "the chosen car is on display";
    // The time scale is global to the engine, so a value left over from the race would also govern
    // the menu.
    EXPECT_EQ(engine::time().timeScale(), 1.0f);
}

TEST_F(MenuToRace, EnterOrAAsTheFirstKeyPressesTheFirstChoice) {
    menus::VX_MainMenuHandler& menu = openMenu();
    ASSERT_EQ(focused(), "(nothing)") << "nothing is focused before a key is used";
    tap(engine::Key::Return);
    ASSERT_TRUE(menu.carSelectionMenu->activeSelf()) << "Enter pressed PLAY";
    EXPECT_EQ(focused(), "Select Car");
    // One press has to open exactly one panel. If it counted twice, the mode panel would be passed
    // as well and the check below would fail.
    padPress(engine::GamepadButton::A);
    EXPECT_TRUE(menu.modsSelectionMenu->activeSelf()) << "once focused, A presses only once";
}

TEST_F(MenuToRace, TheBestScoreOffersDialogTakesTheKeysWhileOpen) {
    openMenu();
    tap(engine::Key::DownArrow);
    // The first arrow only brings the focus up on PLAY; this second one moves it to the offer.
    tap(engine::Key::UpArrow);
    ASSERT_EQ(focused(), "Offer Button");
    tap(engine::Key::Return);
    engine::Transform* info = object("Rewarded Offer").transform().find("Rewarded Info");
    // activeInHierarchy also takes the parents into account, so the dialog must really be on show
    // and not merely flagged active under a hidden parent.
    ASSERT_TRUE(info && info->sceneObject().activeInHierarchy());
    EXPECT_EQ(focused(), "Watch") << "the focus moves into the dialog";
    tap(engine::Key::RightArrow);
    EXPECT_EQ(focused(), "Not Now");
    tap(engine::Key::DownArrow);
    EXPECT_EQ(focused(), "Not Now") << "the buttons behind the dialog are out of reach";
    tap(engine::Key::Escape);
    EXPECT_FALSE(info->sceneObject().activeInHierarchy()) << "back closes the dialog";
}

TEST_F(MenuToRace, TheBombModesLineNamesTheSpeedItBurnsBelow) {
    openMenu();
    const auto* line = engine.activeScene().find("BOMB Line", true)->getComponent<engine::Text>();
    // The cast to int matters: std::to_string on a float of 100 gives "100.000000", which the menu
    // line would not contain, while the int gives "100".
    const std::string limit =
        std::to_string(static_cast<int>(gameplay::VX_PlayerHandler::kBombArmingSpeed)) + " km/h";
    EXPECT_NE(line->text.find(limit), std::string::npos) << line->text;
}

TEST_F(MenuToRace, KeyboardAndGamepadAloneReachTheRace) {
    menus::VX_MainMenuHandler& menu = openMenu();
    tap(engine::Key::DownArrow);
    EXPECT_EQ(focused(), "PLAY Button") << "the first key shows the focus on PLAY";
    tap(engine::Key::Return);
    ASSERT_TRUE(menu.carSelectionMenu->activeSelf());
    EXPECT_EQ(focused(), "Select Car") << "the focus follows into the new panel";
    tap(engine::Key::RightArrow);
    EXPECT_EQ(focused(), "Garage Button");
    tap(engine::Key::LeftArrow);
    EXPECT_EQ(focused(), "Select Car");
    padPress(engine::GamepadButton::A);
    ASSERT_TRUE(menu.modsSelectionMenu->activeSelf());
    EXPECT_EQ(focused(), "ONE WAY Mode");
    padPress(engine::GamepadButton::DpadDown);
    EXPECT_EQ(focused(), "TWO WAY Mode");
    padPress(engine::GamepadButton::A);
    ASSERT_TRUE(menu.sceneSelectionMenu->activeSelf());
    // The second mode in the list is stored as index 1, counting from 0; TIME ATTACK in the
    // purchase test is 2.
    EXPECT_EQ(saved().selectedModeIndex(), 1);

    tap(engine::Key::Escape);
    EXPECT_TRUE(menu.modsSelectionMenu->activeSelf()) << "back goes one panel up";
    padPress(engine::GamepadButton::B);
    EXPECT_TRUE(menu.carSelectionMenu->activeSelf());
    // Two presses go forward again, the first through "Select Car" and the second through the
    // focused mode. This works only because the focus lands on a usable button each time a panel
    // opens.
    padPress(engine::GamepadButton::A);
    padPress(engine::GamepadButton::A);
    ASSERT_TRUE(menu.sceneSelectionMenu->activeSelf());
    EXPECT_EQ(focused(), "Highway Day Scene");
    tap(engine::Key::Return);
    // The result is ignored on purpose: this test is about arriving, and the helper itself fails
    // if the highway never loads.
    waitForHighway(*menu.loadingBar);
    EXPECT_NE(VX_GamePlayHandler::Instance(), nullptr);
}

}  // namespace
}  // namespace menus_test
