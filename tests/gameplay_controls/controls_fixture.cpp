/*
 * Builds the scene the controls' tests run in: a car on a flat road, and a canvas whose
 * MobileButtons points at the press buttons and the steering wheel made here. A press button takes
 * both its name and its input from one DriveControl, so the tests can drive it by key, pad or
 * touch. The vehicle settings are shared by the whole process, so they are reset on the way in and
 * again on the way out.
 */
#include "controls_fixture.h"

namespace controls_test {

using gameplay::DriveControl;

ControlsFixture::ControlsFixture() {
    vehicle::VehicleSettings::instance() = {};
    // With a frame as long as a fixed step, frames and physics steps advance one to one.
    runner.setFrameSeconds(engine::Clock::kFixedStep);
    vehicle_track::buildFlatRoad(600.0f);
    car = &vehicle_track::spawnStarterCar();
    vehicle::VehicleSettings::instance().controllerType = vehicle::ControllerType::Mobile;

    engine::SceneObject& root = engine::createCanvas("Controls Canvas").sceneObject();
    controls = &root.addComponent<gameplay::MobileButtons>();
    const glm::vec2 left(0.0f, 0.0f), right(1.0f, 0.0f);
    controls->leftButton = &button(root, DriveControl::Left, left, {30.0f, 30.0f});
    // 190 is the 30 margin, the 130 width of the left button and a 30 gap, so the two do not
    // overlap.
    controls->rightButton = &button(root, DriveControl::Right, left, {190.0f, 30.0f});
    controls->gasButton = &button(root, DriveControl::Throttle, right, {-30.0f, 30.0f});
    controls->brakeButton = &button(root, DriveControl::Brake, right, {-180.0f, 30.0f});
    controls->NOSButton = &button(root, DriveControl::Boost, right, {-30.0f, 200.0f});
    controls->handbrakeButton = &button(root, DriveControl::Handbrake, right, {-180.0f, 200.0f});
    controls->headLightsButton = &button(root, DriveControl::Headlights, right, {-330.0f, 30.0f});
    controls->headLightsButton->toggles = true;
    engine::Image& wheel = engine::createImage(root, "Steering Wheel", glm::vec4(1.0f));
    rectOf(wheel).anchorAt(left, {250.0f, 250.0f});
    controls->steeringWheel = &wheel.sceneObject().addComponent<vehicle::OnScreenSteeringWheel>();
}

ControlsFixture::~ControlsFixture() {
    vehicle::VehicleSettings::instance() = {};
}

vehicle::PressButton& ControlsFixture::button(engine::SceneObject& root, DriveControl control,
                                              glm::vec2 anchor, glm::vec2 offset) {
    engine::Image& image =
        engine::createImage(root, gameplay::bindingFor(control).description, glm::vec4(1.0f));
    rectOf(image).anchorAt(anchor, {130.0f, 130.0f});
    rectOf(image).anchoredPosition = offset;
    auto& pressButton = image.sceneObject().addComponent<vehicle::PressButton>();
    gameplay::bindPressButton(pressButton, control);
    return pressButton;
}

}  // namespace controls_test
