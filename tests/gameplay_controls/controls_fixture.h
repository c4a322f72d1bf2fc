#pragma once
// A race overlay for the controls' tests: the press buttons (bound through
// the input table), the steering wheel and MobileButtons, with one car on a
// flat road under the platform's mobile controller type.

#include "gameplay/controls/input_table.h"
#include "gameplay/controls/mobile_buttons.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "support/engine_fixture.h"
#include "track/test_track.h"

namespace controls_test {

class ControlsFixture : public testing_support::EngineFixture {
  protected:
    ControlsFixture();
    ~ControlsFixture() override;

    engine::Input& in() { return engine::input(); }
    void hold(engine::Key key, bool down = true) { in().simulateKey(key, down); }
    void runSeconds(float seconds) { runFor(seconds); }
    engine::RectTransform& rectOf(engine::Component& c) {
        return *c.getComponent<engine::RectTransform>();
    }

    vehicle::VehicleController* car = nullptr;
    gameplay::MobileButtons* controls = nullptr;

  private:
    vehicle::PressButton& button(engine::SceneObject& root, gameplay::DriveControl control,
                                 glm::vec2 anchor, glm::vec2 offset);
};

}  // namespace controls_test
