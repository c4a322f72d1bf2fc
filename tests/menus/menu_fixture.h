#pragma once
// A headless engine with the whole game started in it (records, content,
// build list), for the menus, the garage and the pause panel.

#include <string>

#include "app/game_start.h"
#include "gameplay/settings/catalog_choices.h"
#include "gameplay/settings/vx_player_cars.h"
#include "platform/engine/input.h"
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
};

}  // namespace menus_test
