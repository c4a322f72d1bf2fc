/*
 * Gathers the player's input once a frame and hands the result to the scene's controllable cars.
 * The steering mode lives in the shared vehicle settings: the layout, the readings and the mode
 * switch all go by its two flags. Each frame reads either the headset or the screen buttons into
 * the input fields, then handles one-off actions, and writes the cars last. Setup has to record
 * the brake button's place before the first layout can move it.
 */
#include "gameplay/controls/mobile_buttons.h"

#include <algorithm>

#include "gameplay/camera/car_camera.h"
#include "gameplay/common/pause_entry.h"
#include "gameplay/controls/input_table.h"
#include "gameplay/controls/tilt.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine/engine.h"
#include "platform/engine/input/input.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/rect_transform.h"
#include "saved_state/saved_game.h"

namespace gameplay {

namespace {

// The headset's tilt throttle: the phone's y axis within this many g of
// pointing straight down.
constexpr float kTiltThrottleMargin = 0.09f;

engine::RectTransform* rectOf(const engine::Ref<vehicle::PressButton>& button) {
    return button ? button->getComponent<engine::RectTransform>() : nullptr;
}

// An unset widget is ignored, so a scene may leave out any of the optional controls.
template <class Widget>
void show(const engine::Ref<Widget>& widget, bool shown) {
    if (widget)
        widget->sceneObject().setActive(shown);
}

// False for an unset widget, so "hidden" means that the widget exists and was switched off.
template <class Widget>
bool hidden(const engine::Ref<Widget>& widget) {
    return widget && !widget->sceneObject().activeSelf();
}

float inputOf(const engine::Ref<vehicle::PressButton>& button) {
    return button ? button->input() : 0.0f;
}

}  // namespace

void MobileButtons::start() {
    // Outside the mobile controller type the whole surface is put away and disabled. Returning
    // here leaves the car list empty and no subscription made.
    if (vehicle::VehicleSettings::instance().controllerType != vehicle::ControllerType::Mobile) {
        for (const auto* button : {&gasButton, &brakeButton, &leftButton, &rightButton,
                                   &handbrakeButton, &NOSButton, &headLightsButton})
            show(*button, false);
        show(steeringWheel, false);
        if (gearButton)
            gearButton->setActive(false);
        setEnabled(false);
        return;
    }
    // Taken before any update, because tilt steering moves the brake button and both other modes
    // need its original place back.
    if (auto* brake = rectOf(brakeButton)) {
        orgBrakeButtonPos = brake->anchoredPosition;
        orgBrakeAnchors_ = {brake->anchorMin, brake->anchorMax, brake->pivot};
    }
    // Covers cars already in the scene; the subscription below covers those spawned later. A car
    // met both ways is entered once by addCar.
    for (auto* car : engine::runtime().findObjectsOfType<vehicle::VehicleController>())
        addCar(car);
    // The run spawns the player's car in its own start, which may come after ours.
    spawnedToken_ = VX_GamePlayHandler::OnPlayerSpawned.subscribe([this](engine::SceneObject& car) {
        addCar(car.getComponent<vehicle::VehicleController>());
    });
    subscribed_ = true;
    tilt::applyStoredSensitivity();
}

void MobileButtons::onDestroy() {
    // The callback holds `this`, so it must not outlive the component. The flag is needed because
    // start can return before subscribing.
    if (subscribed_)
        VX_GamePlayHandler::OnPlayerSpawned.unsubscribe(spawnedToken_);
}

// Ignores null, for a spawned object without a vehicle controller, and cars already listed.
void MobileButtons::addCar(vehicle::VehicleController* car) {
    if (!car ||
        std::find(carControllers.begin(), carControllers.end(), car) != carControllers.end())
        return;
    carControllers.emplace_back(car);
}

// The cars are written last so they get this frame's readings. A steering mode chosen in
// readRaceActions comes after the layout step, so the buttons rearrange on the next frame.
void MobileButtons::update() {
    if (saved_state::SavedGame::current().vrOn()) {
        readHeadset();
    } else {
        applyLayout();
        readButtons();
    }
    readRaceActions();
    writeCars();
}

void MobileButtons::applyLayout() {
    auto& settings = vehicle::VehicleSettings::instance();
    engine::RectTransform* brake = rectOf(brakeButton);
    // The wheel wins when both flags are set: the tilt flag is cleared here, before readButtons
    // looks at it.
    if (settings.useSteeringWheelForSteering) {
        settings.useAccelerometerForSteering = false;
        // A hidden wheel means this mode has just begun, so the brake button is put back once and
        // not on every frame.
        if (hidden(steeringWheel)) {
            show(steeringWheel, true);
            restoreBrakeButton();
        }
        show(leftButton, false);
        show(rightButton, false);
    } else if (settings.useAccelerometerForSteering) {
        settings.useSteeringWheelForSteering = false;
        // Tilt steering needs no left button, so the brake takes over its place. The anchors and
        // pivot are copied too, since the position is measured from them.
        if (brake && leftButton) {
            // Where the left button is on the screen, whatever its anchors.
            const engine::RectTransform& left = *rectOf(leftButton);
            brake->anchorMin = left.anchorMin;
            brake->anchorMax = left.anchorMax;
            brake->pivot = left.pivot;
            brake->anchoredPosition = left.anchoredPosition;
        }
        show(steeringWheel, false);
        show(leftButton, false);
        show(rightButton, false);
    } else {
        show(steeringWheel, false);
        // Both other modes hide the left button, so finding it hidden means one of them was just
        // left and the brake may have been moved.
        if (hidden(leftButton)) {
            restoreBrakeButton();
            show(leftButton, true);
        }
        show(rightButton, true);
    }
}

void MobileButtons::restoreBrakeButton() {
    if (engine::RectTransform* brake = rectOf(brakeButton)) {
        brake->anchorMin = orgBrakeAnchors_.min;
        brake->anchorMax = orgBrakeAnchors_.max;
        brake->pivot = orgBrakeAnchors_.pivot;
        brake->anchoredPosition = orgBrakeButtonPos;
    }
}

void MobileButtons::readButtons() {
    const auto& settings = vehicle::VehicleSettings::instance();
    gasInput = inputOf(gasButton);
    brakeInput = inputOf(brakeButton);
    leftInput = inputOf(leftButton);
    rightInput = inputOf(rightButton);
    // Without a wheel the field keeps its initial 0 and adds nothing to the steering sum.
    if (steeringWheel)
        steeringWheelInput = steeringWheel->input();
    // Zero outside tilt steering, because writeCars adds this value in every mode.
    gyroInput =
        settings.useAccelerometerForSteering ? tilt::reading().x * settings.gyroSensitivity : 0.0f;
    handbrakeInput = inputOf(handbrakeButton);
    // Boost runs from 1 (none) to 2 (full), and only the upper half of the button's travel counts:
    // 0.5 still gives 1, 0.75 gives 1.5.
    NOSInput = std::clamp(2.0f * inputOf(NOSButton), 1.0f, 2.0f);
}

void MobileButtons::readHeadset() {
    const auto& settings = vehicle::VehicleSettings::instance();
    const engine::Input& in = engine::input();
    // Boost is not played in the headset: the throttle reaches the car as read.
    NOSInput = 1.0f;
    switch (saved_state::SavedGame::current().controllerType()) {
        case 0: {
            const glm::vec3 a = tilt::reading();
            // The second test decides: y must be below -0.91. At -0.95 the sum is 0.05 and the
            // throttle opens; at -0.90 it is 0.10 and it doesn't.
            const bool tiltedDown = a.y < -0.5f && a.y + 1.0f < kTiltThrottleMargin;
            const bool full = tiltedDown || in.axis(settings.verticalInput) >= 1.0f;
            // This scheme has no coasting: whenever the throttle isn't full, the brake is.
            gasInput = full ? 1.0f : 0.0f;
            brakeInput = full ? 0.0f : 1.0f;
            // Splits one signed axis into two one-sided inputs: -0.4 becomes left 0.4 and right 0,
            // which writeCars joins again as -0.4.
            const float horizontal = in.axis(settings.horizontalInput);
            rightInput = std::clamp(horizontal, 0.0f, 1.0f);
            leftInput = std::clamp(-horizontal, 0.0f, 1.0f);
            gyroInput = a.x * settings.gyroSensitivity;
            break;
        }
        case 1: {
            // Keys, buttons and the axis all act as switches here, so any pull past zero counts as
            // full. Throttle and brake can both be on when both are held.
            const float axis4 = headsetAxis4();
            gasInput = controlHeld(DriveControl::HeadsetThrottle) || axis4 > 0.0f ? 1.0f : 0.0f;
            brakeInput = controlHeld(DriveControl::HeadsetBrake) || axis4 < 0.0f ? 1.0f : 0.0f;
            const float horizontal = in.axis("Horizontal");
            leftInput = -horizontal;
            rightInput = horizontal;
            if (controlPressed(DriveControl::HeadsetLeft))
                leftInput = 1.0f;
            if (controlReleased(DriveControl::HeadsetLeft))
                leftInput = 0.0f;
            if (controlPressed(DriveControl::HeadsetRight))
                rightInput = 1.0f;
            if (controlReleased(DriveControl::HeadsetRight))
                rightInput = 0.0f;
            break;
        }
        // An unknown stored type leaves the driving inputs as last read, apart from boost.
        default:
            break;
    }
}

// Runs in the headset view as well as on the flat screen. It goes by presses and not by held keys,
// so one press gives one step.
void MobileButtons::readRaceActions() {
    if (controlPressed(DriveControl::Camera))
        ChangeCamera();
    if (controlPressed(DriveControl::SteeringMode)) {
        // Turns the two flags into the index ChangeController takes, testing the wheel first as
        // applyLayout does. Each press moves on from buttons to tilt to wheel, and (2 + 1) % 3
        // leads back to buttons.
        const auto& settings = vehicle::VehicleSettings::instance();
        const int now = settings.useSteeringWheelForSteering   ? 2
                        : settings.useAccelerometerForSteering ? 1
                                                               : 0;
        ChangeController((now + 1) % 3);
    }
    if (controlPressed(DriveControl::Pause))
        Pause();
    if (controlPressed(DriveControl::TiltRecentre))
        tilt::recentre();
    if (controlPressed(DriveControl::TiltLessSensitive))
        tilt::changeSensitivity(-1);
    if (controlPressed(DriveControl::TiltMoreSensitive))
        tilt::changeSensitivity(1);
}

void MobileButtons::writeCars() {
    const bool horn = controlHeld(DriveControl::Horn);
    const bool highBeams = controlHeld(DriveControl::HighBeams);
    for (const auto& ref : carControllers) {
        vehicle::VehicleController* car = ref.get();
        // Entries are never removed, so a car that is gone is passed over here. A car without
        // control, such as one that has crashed, is not written to at all and keeps its last
        // inputs.
        if (!car || !car->canControl)
            continue;
        // The headlights switch starts as the run left the lights (on at night).
        if (headLightsButton && headLightsButton->toggles && !lightsSynced_) {
            // Done once, with the first controllable car, and before the switch is copied to the
            // car below; otherwise the switch's own starting state would overwrite the lights.
            headLightsButton->setSwitchedOn(car->lowBeamHeadLightsOn);
            lightsSynced_ = true;
        }
        // Boost opens the throttle as well: gas 0.3 with boost 1.5 gives 0.8, and full boost gives
        // full throttle even with the gas released. At boost 1 the gas passes unchanged.
        car->gasInput = std::clamp(gasInput + NOSInput - 1.0f, 0.0f, 1.0f);
        car->brakeInput = brakeInput;
        // Positive steers right. The sources are added and the sum isn't limited here.
        car->steerInput = (rightInput - leftInput) + steeringWheelInput + gyroInput;
        car->handbrakeInput = handbrakeInput;
        car->boostInput = NOSInput;
        if (headLightsButton)
            car->lowBeamHeadLightsOn = headLightsButton->pressing();
        car->hornInput = horn;
        car->highBeamHeadLightsOn = highBeams;
    }
}

// Sets both flags in each case so that two modes are never chosen together. The buttons follow at
// the next applyLayout.
void MobileButtons::ChangeController(int index) {
    auto& settings = vehicle::VehicleSettings::instance();
    switch (index) {
        case 0:
            settings.useAccelerometerForSteering = false;
            settings.useSteeringWheelForSteering = false;
            break;
        case 1:
            settings.useAccelerometerForSteering = true;
            settings.useSteeringWheelForSteering = false;
            break;
        case 2:
            settings.useAccelerometerForSteering = false;
            settings.useSteeringWheelForSteering = true;
            break;
        default:
            break;
    }
}

// The vehicle's own camera goes first; the race camera is moved on only in a scene without one.
void MobileButtons::ChangeCamera() {
    const engine::Engine& world = engine::runtime();
    if (auto* own = world.findObjectOfType<vehicle::VehicleCamera>()) {
        own->changeCamera();
        return;
    }
    if (auto* race = world.findObjectOfType<CarCamera>())
        race->ChangeCamera();
}

void MobileButtons::Pause() {
    if (auto* panel = engine::runtime().findObjectOfType<PauseEntry>())
        panel->ResumeGame(0);
}

}  // namespace gameplay
