// On-screen press buttons and steering wheel, keyboard driving, the visible
// wheels and the free camera.

#include <glm/gtx/vector_angle.hpp>

#include "vehicle_fixture.h"

namespace vehicle_testing {
namespace {

using vehicle::ControllerType;
using vehicle::VehicleController;

class OnScreenControls : public VehicleFixture {
  protected:
    OnScreenControls() : canvas(engine::createCanvas("Controls")) {}

    engine::SceneObject& element(const std::string& name, glm::vec2 anchor, glm::vec2 size) {
        auto& image = engine::createImage(canvas.sceneObject(), name, glm::vec4(1.0f));
        image.getComponent<engine::RectTransform>()->anchorAt(anchor, size);
        return image.sceneObject();
    }
    // value() throws if the element is not on screen, which ends the test there instead of
    // pressing at a wrong point.
    glm::vec2 centreOf(const engine::SceneObject& object) {
        return object.getComponent<engine::RectTransform>()->screenRect().value().centre();
    }
    // Neither this nor release() steps a frame, so the test decides how many frames a hold lasts.
    void press(glm::vec2 at) {
        engine::input().simulateMouseMove(at);
        engine::input().simulateMouseButton(engine::MouseButton::Left, true);
    }
    void release() { engine::input().simulateMouseButton(engine::MouseButton::Left, false); }

    engine::Canvas& canvas;
};

TEST_F(OnScreenControls, PressButtonRisesAndFallsAtItsRates) {
    auto& object = element("Gas", {0.9f, 0.15f}, {140.0f, 140.0f});
    auto& gas = object.addComponent<vehicle::PressButton>();
    gas.sensitivity = 4.0f;
    gas.gravity = 8.0f;
    step();
    EXPECT_FALSE(gas.pressing());

    press(centreOf(object));
    step(5);
    EXPECT_TRUE(gas.pressing());
    // Sensitivity is a rate per second and a step here counts as 0.02 s: 5 * 0.02 * 4 = 0.4. With
    // the 20 steps after it the sum would be 2.0, so the input stops at 1.
    EXPECT_NEAR(gas.input(), 5 * 0.02f * 4.0f, 1e-4f);
    step(20);
    EXPECT_FLOAT_EQ(gas.input(), 1.0f);

    release();
    step(2);
    EXPECT_FALSE(gas.pressing());
    // Gravity is the falling rate: 2 * 0.02 * 8 = 0.32 leaves 0.68, and ten more steps would go
    // below zero, where the input stops.
    EXPECT_NEAR(gas.input(), 1.0f - 2 * 0.02f * 8.0f, 1e-4f);
    step(10);
    EXPECT_FLOAT_EQ(gas.input(), 0.0f);
}

TEST_F(OnScreenControls, PressButtonAnswersItsKeysAndGamepadButtons) {
    auto& object = element("Brake", {0.1f, 0.15f}, {140.0f, 140.0f});
    auto& brake = object.addComponent<vehicle::PressButton>();
    brake.keys = {engine::Key::S, engine::Key::DownArrow};
    brake.gamepadButtons = {engine::GamepadButton::B};
    auto& in = engine::input();
    // Holds one input for a frame, lets go for a frame, and is true only if the button followed
    // both times; letting go also keeps one input from hiding a failure of the next.
    auto pressesWhileHeld = [&](auto hold) {
        hold(true);
        step();
        const bool during = brake.pressing();
        hold(false);
        step();
        return during && !brake.pressing();
    };
    EXPECT_TRUE(pressesWhileHeld([&](bool down) { in.simulateKey(engine::Key::S, down); }));
    EXPECT_TRUE(pressesWhileHeld([&](bool down) { in.simulateKey(engine::Key::DownArrow, down); }));
    EXPECT_TRUE(pressesWhileHeld(
        [&](bool down) { in.simulateGamepadButton(engine::GamepadButton::B, down); }));
}

TEST_F(OnScreenControls, HiddenPressButtonLetsGo) {
    auto& object = element("Boost", {0.8f, 0.15f}, {100.0f, 100.0f});
    auto& boost = object.addComponent<vehicle::PressButton>();
    press(centreOf(object));
    step(10);
    // The input has to be well up first, or the zero after hiding would prove nothing.
    ASSERT_GT(boost.input(), 0.5f);
    // The pointer is still down and no frame runs, so going inactive itself has to clear the
    // input.
    object.setActive(false);
    EXPECT_EQ(boost.input(), 0.0f);
    EXPECT_FALSE(boost.pressing());
}

TEST_F(OnScreenControls, SteeringWheelTurnsWithTheDragAndSpringsBack) {
    auto& object = element("Steering Wheel", {0.2f, 0.3f}, {240.0f, 240.0f});
    auto& wheel = object.addComponent<vehicle::OnScreenSteeringWheel>();
    const glm::vec2 middle = centreOf(object);
    press(middle + glm::vec2(0.0f, -90.0f));  // the top of the wheel (screen y points down)
    step();
    engine::input().simulateMouseMove(middle + glm::vec2(90.0f, 0.0f));  // a quarter turn clockwise
    step();
    EXPECT_NEAR(wheel.angle(), 90.0f, 0.5f);
    EXPECT_NEAR(wheel.input(), 90.0f / wheel.maximumSteeringAngle, 0.01f);
    // The drag goes on by quarter turns with a frame after each, so the wheel can add them up to
    // 360 degrees; the end point alone is where the drag began and would read as no turn.
    engine::input().simulateMouseMove(middle + glm::vec2(0.0f, 90.0f));
    step();
    engine::input().simulateMouseMove(middle + glm::vec2(-90.0f, 0.0f));
    step();
    engine::input().simulateMouseMove(middle + glm::vec2(0.0f, -90.0f));
    step();
    EXPECT_FLOAT_EQ(wheel.input(), 1.0f) << "a full turn is past the stop";

    release();
    step(5);
    // The wheel comes back from its stop, not from 360, at releaseSpeed degrees per second: 5
    // steps are 0.1 s.
    EXPECT_NEAR(wheel.angle(), wheel.maximumSteeringAngle - 5 * 0.02f * wheel.releaseSpeed, 0.5f);
    // Long enough to reach the middle, where it must rest at exactly 0 and not swing past.
    step(50);
    EXPECT_EQ(wheel.angle(), 0.0f);
}

class KeyboardDriving : public VehicleFixture {
  protected:
    VehicleController& car = vehicle_track::spawnStarterCar();
};

TEST_F(KeyboardDriving, KeyboardTypeReadsTheAxesAndKeys) {
    vehicle::VehicleSettings::instance().controllerType = ControllerType::Keyboard;
    auto& in = engine::input();
    in.simulateKey(engine::Key::UpArrow, true);
    in.simulateKey(engine::Key::LeftArrow, true);
    in.simulateKey(engine::Key::LeftShift, true);
    in.simulateKey(engine::Key::L, true);
    // The keys are held for the whole second: the axes follow them, while L acts on the press only
    // and so switches the lights once, not at each step.
    runSeconds(1.0f);
    EXPECT_FLOAT_EQ(car.gasInput, 1.0f);
    EXPECT_FLOAT_EQ(car.steerInput, -1.0f);
    EXPECT_FLOAT_EQ(car.boostInput, 2.0f);
    EXPECT_TRUE(car.lowBeamHeadLightsOn) << "L switched the low beams on once";
    EXPECT_GT(car.speed, 5.0f);
    in.simulateKey(engine::Key::UpArrow, false);
    in.simulateKey(engine::Key::Space, true);
    // Letting go of L must not switch the lights again.
    in.simulateKey(engine::Key::L, false);
    runSeconds(0.5f);
    EXPECT_FLOAT_EQ(car.gasInput, 0.0f);
    EXPECT_FLOAT_EQ(car.handbrakeInput, 1.0f);
    EXPECT_TRUE(car.lowBeamHeadLightsOn);
}

TEST_F(KeyboardDriving, OtherTypesLeaveTheInputsToTheGame) {
    for (ControllerType type : {ControllerType::Mobile, ControllerType::Custom}) {
        vehicle::VehicleSettings::instance().controllerType = type;
        // Values that held arrow keys would not give, so a write from the keyboard, which would
        // push both towards 1, shows.
        car.gasInput = 0.3f;
        car.steerInput = 0.2f;
        engine::input().simulateKey(engine::Key::UpArrow, true);
        engine::input().simulateKey(engine::Key::RightArrow, true);
        step(10);
        EXPECT_FLOAT_EQ(car.gasInput, 0.3f);
        EXPECT_FLOAT_EQ(car.steerInput, 0.2f);
    }
}

TEST_F(KeyboardDriving, WheelModelsFollowTheWheels) {
    car.steerInput = 1.0f;
    car.gasInput = 0.4f;
    runSeconds(1.0f);
    // Models and wheels are paired by index below, so the counts must match first.
    ASSERT_EQ(car.wheelModels.size(), car.wheels.size());
    for (std::size_t i = 0; i < car.wheels.size(); ++i) {
        const auto& wheel = *car.wheels[i];
        const engine::Transform& model = car.wheelModels[i]->transform();
        // The model hangs below the wheel's own position by the spring's current length, along the
        // car's up axis and not the world's, so the check holds for a leaning car too.
        EXPECT_NEAR(
            glm::distance(model.position(), wheel.transform().position() -
                                                car.transform().up() * wheel.springLength()),
            0.0f, 1e-3f);
        // The axle is the model's x axis: steered with the wheel.
        const float steered = glm::degrees(glm::angle(model.right(), car.transform().right()));
        // The angle has no sign, hence fabs; rolling turns the model about this same axis and so
        // leaves the angle alone.
        EXPECT_NEAR(steered, std::fabs(wheel.steerAngle), 0.5f) << wheel.name();
    }
    const float spin = car.wheels[2]->spinAngle();
    step(3);
    EXPECT_NE(car.wheels[2]->spinAngle(), spin) << "rolling wheels spin";
}

TEST_F(KeyboardDriving, FreeCameraCyclesItsViews) {
    auto& cameraObject = make("Free Camera");
    cameraObject.addComponent<engine::Camera>();
    auto& camera = cameraObject.addComponent<vehicle::VehicleCamera>();
    auto& spot = make("Fixed Spot").addComponent<vehicle::FixedCameraSpot>();
    camera.fixedCamera = &spot;
    car.gasInput = 0.5f;
    runSeconds(1.0f);
    EXPECT_EQ(camera.playerCar.get(), &car) << "finds the scene's car";
    // In the car's own space forward is +z, so a negative z is behind it, whichever way the car
    // has turned.
    const engine::Vec3 behind =
        car.transform().inverseTransformPoint(cameraObject.transform().position());
    EXPECT_LT(behind.z, -3.0f);
    EXPECT_GT(behind.y, 1.0f);

    engine::input().simulateKey(engine::Key::C, true);
    step();
    engine::input().simulateKey(engine::Key::C, false);
    EXPECT_EQ(camera.viewIndex, 1) << "the change-camera key";
    step();
    EXPECT_NEAR(glm::distance(cameraObject.transform().position(),
                              car.transform().transformPoint(camera.bonnetOffset)),
                0.0f, 1e-3f);

    // View 1 goes to 2 and then to 3, the fixed spot.
    camera.changeCamera();
    camera.changeCamera();
    step();
    EXPECT_TRUE(spot.tracking);
    EXPECT_LT(glm::distance(spot.transform().position(), car.transform().position()), spot.reach);
    camera.changeCamera();
    EXPECT_EQ(camera.viewIndex, 0) << "wraps from 3 to 0";
    // Leaving the view stops the tracking at once, without a frame.
    EXPECT_FALSE(spot.tracking);
}

}  // namespace
}  // namespace vehicle_testing
