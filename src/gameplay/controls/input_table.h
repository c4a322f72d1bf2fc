#pragma once
// Every way a player drives on a desktop, in one table: keyboard keys, game
// controller buttons and axes (SDL's controller database names the buttons
// of common pads, so they map without set-up) for each control of the race.
// The flat screen's controls press the on-screen buttons; the headset's rows
// stand for its keys, joystick buttons and joystick axis 4.

#include <span>
#include <vector>

#include "platform/engine/input/keys.h"
#include "platform/vehicle/press_button.h"

namespace gameplay {

enum class DriveControl {
    // The on-screen press buttons.
    Throttle,
    Brake,
    Left,
    Right,
    Handbrake,
    Boost,
    Headlights,
    // Actions of the race.
    HighBeams,
    Horn,
    Camera,
    SteeringMode,
    Pause,
    TiltRecentre,
    TiltLessSensitive,
    TiltMoreSensitive,
    // The headset scheme: keys 2 and I, the headset joystick's button 2 and
    // axis 4 forward, the controller's button 5 (throttle); keys 3 and K,
    // button 3, axis 4 back, button 4 (brake); keys A and D (steering).
    HeadsetThrottle,
    HeadsetBrake,
    HeadsetLeft,
    HeadsetRight,
};

struct ControlBinding {
    DriveControl control;
    const char* description;
    std::vector<engine::Key> keys;
    std::vector<engine::GamepadButton> buttons;
    std::vector<vehicle::PressButton::AxisBinding> axes;
};

std::span<const ControlBinding> inputTable();
const ControlBinding& bindingFor(DriveControl control);

// Any of the control's keys or controller buttons held / pressed this frame
// / released this frame (axes not counted).
bool controlHeld(DriveControl control);
bool controlPressed(DriveControl control);
bool controlReleased(DriveControl control);
// The furthest of the control's axes beyond its dead zone, 0..1.
float controlAxis(DriveControl control);

// Gives an on-screen button the keys, controller buttons and axes of its row.
void bindPressButton(vehicle::PressButton& button, DriveControl control);

// The headset joystick's axis 4 as a desktop gives it: forward is positive.
float headsetAxis4();

}  // namespace gameplay
