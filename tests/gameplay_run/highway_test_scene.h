#pragma once
// A minimal highway world for the run's tests: the gameplay controller with
// its spawn point, a flat road, the dashboard, the results board with sliding
// and counting labels, the main camera with the listener, traffic bodies on
// the traffic layer, and the templates the run looks up by name (a small test
// car under the catalog's first car name, the bomb car, the near-miss label,
// the explosion effect).

#include <vector>

#include "gameplay/run/ui_dashboard_display.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/run/vx_scoreboard.h"
#include "menus/motion/vx_button_slide_animation.h"
#include "menus/motion/vx_count_animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"
#include "support/engine_fixture.h"

namespace run_test {

// Drives a test car at a set speed along +z by placing it each physics step,
// and reports that speed through the car's controller, so that scoring sees
// exact speeds. Cars built for real driving leave it off.
class TestDriver : public engine::Behaviour<TestDriver> {
  public:
    float kmh = 0.0f;
    float x = 0.0f;
    void fixedUpdate() override;
    void update() override;
};

struct SceneOptions {
    int mode = 0;             // stored "SelectedModeIndex"
    int dayOrNight = 0;       // VX_GamePlayHandler::DayOrNight
    bool scriptedCar = true;  // TestDriver instead of real driving
    bool vr = false;
};

class HighwayTestScene : public testing_support::EngineFixture {
  protected:
    // Stores the options and loads the scene; the first call also registers
    // the templates (whose driving follows the first call's scriptedCar).
    void load(const SceneOptions& options = {});

    gameplay::VX_GamePlayHandler& controller() { return *gameplay::VX_GamePlayHandler::Instance(); }
    engine::SceneObject& car() { return *controller().player(); }
    gameplay::VX_PlayerHandler& scoring() {
        return *car().getComponent<gameplay::VX_PlayerHandler>();
    }
    TestDriver& driver() { return *car().getComponent<TestDriver>(); }
    // Steps until the countdown has ended.
    void startRace();
    // A traffic body (on the traffic layer) standing at this place.
    engine::SceneObject& placeTraffic(const engine::Vec3& position,
                                      const std::string& name = "Traffic");
    engine::Text& resultText(const std::string& name);

    static constexpr float kFrame = 0.02f;

  private:
    SceneOptions options_;
};

}  // namespace run_test
