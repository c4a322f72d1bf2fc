// The race's control surface: layouts, the inputs it writes into the cars,
// the headset schemes, tilt recentring and the desktop's input table.

#include <cmath>
#include <utility>

#include <glm/trigonometric.hpp>

#include "controls_fixture.h"
#include "gameplay/controls/tilt.h"
#include "saved_state/saved_game.h"

namespace controls_test {
namespace {

using engine::Key;

class MobileButtonsTest : public ControlsFixture {
  protected:
    // Fetched anew at each use; the values set through it reach the controls because they belong
    // to the current saved game, not to this returned object.
    saved_state::SavedGame saved() { return saved_state::SavedGame::current(); }
    bool shown(const engine::Component* widget) { return widget->sceneObject().activeSelf(); }
    // Where a button is on the screen: its anchor and its place from it.
    std::pair<glm::vec2, glm::vec2> placeOf(const engine::Component& button) {
        // The offset alone would not identify a place, since the same offset from another corner
        // is somewhere else on the screen.
        const auto& rect = *button.getComponent<engine::RectTransform>();
        return {rect.anchorMin, rect.anchoredPosition};
    }
    std::pair<glm::vec2, glm::vec2> brakeAt() { return placeOf(*controls->brakeButton); }
};

// Tilt steering frees the left corner, so the brake moves to the left button's place; the other
// two choices must bring it back to where the scene had it.
TEST_F(MobileButtonsTest, LayoutFollowsTheSteeringChoiceAndTheBrakeButtonReturns) {
    step();
    // Read after the first step and before any choice is made, so this is the scene's own layout
    // and the reference for the later comparisons.
    const auto scenePlace = brakeAt();
    const auto leftPlace = placeOf(*controls->leftButton);
    ASSERT_NE(scenePlace.first, leftPlace.first) << "anchored at other corners";
    EXPECT_EQ(controls->orgBrakeButtonPos, scenePlace.second);

    controls->ChangeController(1);  // tilt
    step();
    EXPECT_EQ(brakeAt(), leftPlace);
    EXPECT_FALSE(shown(controls->leftButton.get()));
    EXPECT_FALSE(shown(controls->rightButton.get()));
    EXPECT_FALSE(shown(controls->steeringWheel.get()));

    controls->ChangeController(0);  // buttons
    step();
    EXPECT_EQ(brakeAt(), scenePlace);
    EXPECT_TRUE(shown(controls->leftButton.get()));
    EXPECT_TRUE(shown(controls->rightButton.get()));

    // Back to tilt first, so that the brake is away from its place when the wheel is chosen. Going
    // straight from buttons to wheel would find it already there and prove nothing.
    controls->ChangeController(1);
    step();
    controls->ChangeController(2);  // wheel
    step();
    EXPECT_EQ(brakeAt(), scenePlace);
    EXPECT_TRUE(shown(controls->steeringWheel.get()));
    EXPECT_FALSE(shown(controls->leftButton.get()));

    // The choice stands at 2, so one press also shows the wrap from the last choice to 0.
    hold(Key::V);  // the desktop's key: on to the next choice, buttons again
    step();
    hold(Key::V, false);
    step();
    EXPECT_TRUE(shown(controls->leftButton.get()));
    EXPECT_FALSE(shown(controls->steeringWheel.get()));
    controls->ChangeController(2);
    controls->ChangeController(7);
    step();
    const auto& settings = vehicle::VehicleSettings::instance();
    EXPECT_TRUE(settings.useSteeringWheelForSteering) << "other choices change nothing";
    EXPECT_FALSE(settings.useAccelerometerForSteering);
}

// A boostInput of 1 means no boost and 2 means full boost. The half seconds give the button inputs
// time to reach their end values, which are then compared exactly.
TEST_F(MobileButtonsTest, ThrottleReachesTheCarWithBoostOneOrTwo) {
    hold(Key::UpArrow);
    runSeconds(0.5f);
    EXPECT_EQ(car->gasInput, 1.0f);
    EXPECT_EQ(car->boostInput, 1.0f) << "no boost";
    hold(Key::LeftShift);
    runSeconds(0.5f);
    EXPECT_EQ(car->gasInput, 1.0f);
    EXPECT_EQ(car->boostInput, 2.0f);
    hold(Key::UpArrow, false);
    hold(Key::LeftShift, false);
    runSeconds(0.5f);
    EXPECT_EQ(car->gasInput, 0.0f);

    // A finger on the on-screen throttle (bottom right of a 1280×720 screen).
    in().simulateTouch(0, {1185.0f, 640.0f}, engine::TouchPhase::Began);
    // The button is 130 wide and set 30 in from the corner, so it covers x 1120 to 1250 and,
    // counted from the top, y 560 to 690; the finger at 1185, 640 is inside.
    runSeconds(0.5f);
    EXPECT_EQ(car->gasInput, 1.0f);
    in().simulateTouch(0, {1185.0f, 640.0f}, engine::TouchPhase::Ended);
    runSeconds(0.5f);
    EXPECT_EQ(car->gasInput, 0.0f);
}

// The headlights button is a toggle with a state of its own, which has to start from the car's. If
// it started as off, the first steps would put the lights out and the key press would then light
// them.
TEST_F(MobileButtonsTest, HeadlightsSwitchFromTheStateTheRunLeftThem) {
    car->lowBeamHeadLightsOn = true;  // a night run
    step(2);
    EXPECT_TRUE(car->lowBeamHeadLightsOn);
    hold(Key::L);
    step();
    hold(Key::L, false);
    step();
    EXPECT_FALSE(car->lowBeamHeadLightsOn);
}

// No handbrake key is held, so the 1 expected at the end does not come from a button.
TEST_F(MobileButtonsTest, AnUncontrolledCarReceivesNothing) {
    car->canControl = false;
    hold(Key::UpArrow);
    runSeconds(0.5f);
    EXPECT_EQ(car->gasInput, 0.0f);
    EXPECT_EQ(car->handbrakeInput, 1.0f);
}

TEST_F(MobileButtonsTest, HeadsetTiltThrottleAndSteeringSum) {
    saved().setVrOn(true);
    saved().setControllerType(0);
    struct Case {
        float y;
        bool full;
    };
    // In this scheme the forward tilt alone chooses between full throttle and full brake, with
    // nothing between; the switch lies somewhere from -0.85 to -0.95.
    for (const Case& c : {Case{-0.95f, true}, Case{-0.85f, false}}) {
        // The z part completes a vector of length 1, as gravity gives on a headset at rest: for y
        // = -0.95 it is about -0.31.
        in().simulateAcceleration({0.0f, c.y, -std::sqrt(1.0f - c.y * c.y)});
        step();
        EXPECT_EQ(car->gasInput, c.full ? 1.0f : 0.0f) << c.y;
        EXPECT_EQ(car->brakeInput, c.full ? 0.0f : 1.0f) << c.y;
        EXPECT_EQ(car->boostInput, 1.0f);
    }
    // Right fully held and a tilt worth 0.3 of steering.
    vehicle::VehicleSettings::instance().gyroSensitivity = 2.5f;
    // The sideways 0.12 times the sensitivity of 2.5 gives 0.3. The held key adds 1, and the sum
    // of 1.3 reaches the car without being clamped to 1.
    in().simulateAcceleration({0.12f, -0.95f, -0.29f});
    hold(Key::RightArrow);
    runSeconds(0.6f);
    EXPECT_NEAR(car->steerInput, 1.3f, 1e-5f);
}

TEST_F(MobileButtonsTest, HeadsetKeysAndJoystickButtons) {
    saved().setVrOn(true);
    saved().setControllerType(1);
    hold(Key::Alpha3);
    step();
    EXPECT_EQ(car->brakeInput, 1.0f);
    hold(Key::Alpha3, false);
    step();
    EXPECT_EQ(car->brakeInput, 0.0f) << "released: no brake the next frame";

    in().simulateGamepadButton(engine::GamepadButton::RightShoulder, true);  // button 5
    step();
    EXPECT_EQ(car->gasInput, 1.0f);
    in().simulateGamepadButton(engine::GamepadButton::RightShoulder, false);
    // The trigger works as a switch here: pulled to 0.6, it still gives a brake of 1.
    in().simulateGamepadAxis(engine::GamepadAxis::LeftTrigger, 0.6f);  // axis 4 back
    step();
    EXPECT_EQ(car->gasInput, 0.0f);
    EXPECT_EQ(car->brakeInput, 1.0f);

    // The trigger is let go together with the change of scheme, so a brake of 1 can only be left
    // over from the step before.
    saved().setControllerType(5);
    in().simulateGamepadAxis(engine::GamepadAxis::LeftTrigger, 0.0f);
    step();
    EXPECT_EQ(car->brakeInput, 1.0f) << "an unknown scheme keeps the last values";
}

TEST_F(MobileButtonsTest, TiltRecentresOnTheKeyAndItsSensitivityIsKept) {
    controls->ChangeController(1);
    // The sine and cosine describe a device rolled by 12 degrees, which is the angle the
    // recentring should store. The 0.2 of forward tilt is there to show that recentring leaves
    // that axis alone.
    const float sideways = glm::radians(12.0f);
    in().simulateAcceleration({std::sin(sideways), 0.2f, -std::cos(sideways)});
    step();
    EXPECT_GT(car->steerInput, 0.3f) << "held at 12 degrees, it steers";

    hold(Key::T);
    step();
    hold(Key::T, false);
    step();
    EXPECT_NEAR(saved().tiltNeutral(), 12.0f, 1e-3f);
    EXPECT_NEAR(car->steerInput, 0.0f, 1e-5f) << "the held angle is straight now";
    EXPECT_NEAR(gameplay::tilt::reading().y, 0.2f, 1e-6f) << "forward tilt kept as measured";

    // The new sensitivity must appear in both the live settings and the saved game, so it acts at
    // once and is also kept.
    const float before = vehicle::VehicleSettings::instance().gyroSensitivity;
    hold(Key::Equals);
    step();
    EXPECT_FLOAT_EQ(vehicle::VehicleSettings::instance().gyroSensitivity,
                    before + gameplay::tilt::kSensitivityStep);
    EXPECT_FLOAT_EQ(saved().tiltSensitivity(0.0f), before + gameplay::tilt::kSensitivityStep);
}

TEST_F(MobileButtonsTest, WithoutTheMobileControllerTypeTheOverlayStandsDown) {
    auto& settings = vehicle::VehicleSettings::instance();
    // Changed before the new overlay gets its first step, so it never runs under the mobile type;
    // one step is then enough for it to disable itself.
    settings.controllerType = vehicle::ControllerType::Keyboard;
    engine::SceneObject& root = engine::createCanvas("Another Overlay").sceneObject();
    auto& other = root.addComponent<gameplay::MobileButtons>();
    other.gasButton = controls->gasButton;
    step();
    EXPECT_FALSE(other.enabled());
    EXPECT_FALSE(shown(controls->gasButton.get()));
}

}  // namespace
}  // namespace controls_test
