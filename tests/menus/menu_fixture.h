#pragma once
// A headless engine with the whole game started in it (records, content,
// build list), for the menus, the garage and the pause panel.

#include <string>

#include "app/game_start.h"
#include "content/content.h"
#include "gameplay/settings/catalog_choices.h"
#include "gameplay/settings/vx_player_cars.h"
#include "menus/showroom/vx_main_menu_handler.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"
#include "saved_state/saved_game.h"
#include "support/engine_fixture.h"

namespace menus_test {

class MenuFixture : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        ASSERT_EQ(app::startGame(engine), 0) << "the settings load";
        vehicle::VehicleSettings::instance().controllerType = vehicle::ControllerType::Keyboard;
        runner.setFrameSeconds(0.02f);
    }

    saved_state::SavedGame saved() { return saved_state::SavedGame(engine.prefs()); }
    // The template of catalog car `index`.
    engine::SceneObject& carTemplate(int index) {
        return *gameplay::VX_PlayerCars::Instance().cars.at(index).playerCar.get();
    }
    std::string carName(int index) { return gameplay::carObjectName(index); }

    // Loads the menu scene and runs its first frame.
    menus::VX_MainMenuHandler& openMenu() {
        engine.loadSceneNow(content::kMainMenuScene);
        step();
        return *menus::VX_MainMenuHandler::Instance();
    }
    // An object of the menu by name, shown or hidden.
    engine::SceneObject& object(const std::string& name) {
        engine::SceneObject* found = engine.activeScene().find(name, true);
        if (!found)
            ADD_FAILURE() << "no object " << name;
        return *found;
    }
    // Clicks the button of that name, as the UI does.
    void press(const std::string& name) {
        auto* button = object(name).getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isInteractable()) << name << " is not shown";
        button->onClick.raise();
        step();
    }
    void tap(engine::Key key) {
        engine::input().simulateKey(key, true);
        step();
        engine::input().simulateKey(key, false);
        step();
    }
};

}  // namespace menus_test
