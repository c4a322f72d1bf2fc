#pragma once
// The race's control surface: every frame it turns the player's input into
// driving inputs and writes them into every controllable car of the scene.
// On the flat screen that input is the on-screen press buttons, the optional
// on-screen wheel and optional tilt steering (each also played from the
// keyboard and game controller through the input table); in the headset view
// it is the headset scheme chosen by the stored control type. It lives on the
// race overlay and works only in the platform's mobile controller type.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/event.h"
#include "platform/vehicle.h"

namespace gameplay {

class MobileButtons : public engine::Behaviour<MobileButtons> {
  public:
    engine::Ref<vehicle::PressButton> gasButton;
    engine::Ref<vehicle::PressButton> brakeButton;
    engine::Ref<vehicle::PressButton> leftButton;
    engine::Ref<vehicle::PressButton> rightButton;
    engine::Ref<vehicle::PressButton> handbrakeButton;
    engine::Ref<vehicle::PressButton> NOSButton;
    engine::Ref<vehicle::PressButton> headLightsButton;
    engine::Ref<vehicle::OnScreenSteeringWheel> steeringWheel;
    engine::Ref<engine::SceneObject> gearButton;

    // The values written into the cars, as last read.
    float gasInput = 0.0f;
    float brakeInput = 0.0f;
    float leftInput = 0.0f;
    float rightInput = 0.0f;
    float steeringWheelInput = 0.0f;
    float handbrakeInput = 0.0f;
    float NOSInput = 0.0f;
    float gyroInput = 0.0f;

    // Where the brake button was placed in the scene.
    glm::vec2 orgBrakeButtonPos{0.0f};
    std::vector<engine::Ref<vehicle::VehicleController>> carControllers;

    // 0 steer with the left and right buttons, 1 by tilt, 2 with the
    // on-screen wheel; other values change nothing.
    void ChangeController(int index);
    // The next view of the scene's camera.
    void ChangeCamera();
    // Opens the pause panel as the back key does.
    void Pause();

    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    void applyLayout();
    void restoreBrakeButton();
    void readButtons();
    void readHeadset();
    void readRaceActions();
    void writeCars();
    void addCar(vehicle::VehicleController* car);

    // The brake button's anchors in the scene, restored with its position.
    struct Anchors {
        glm::vec2 min{0.5f}, max{0.5f}, pivot{0.5f};
    };
    Anchors orgBrakeAnchors_;
    engine::SubscriptionToken spawnedToken_ = 0;
    bool subscribed_ = false;
    bool lightsSynced_ = false;
};

}  // namespace gameplay
