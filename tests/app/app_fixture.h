#pragma once
// A headless engine with the whole game started in it: settings, content and
// the build list, the input subsystem, the race overlay's controls.

#include "app/game_start.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine/input.h"
#include "platform/vehicle.h"
#include "support/engine_fixture.h"

namespace app_test {

class GameFixture : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        ASSERT_EQ(app::startGame(engine), 0) << "the settings load";
        runner.setFrameSeconds(0.02f);
    }

    gameplay::VX_GamePlayHandler& run() { return *gameplay::VX_GamePlayHandler::Instance(); }
    engine::Input& input() { return engine::input(); }
    // Loads the highway and steps past the countdown.
    void startHighwayRun();
    // A key pressed for a frame, then released for a frame.
    void tap(engine::Key key) {
        input().simulateKey(key, true);
        step();
        input().simulateKey(key, false);
        step();
    }
};

}  // namespace app_test
