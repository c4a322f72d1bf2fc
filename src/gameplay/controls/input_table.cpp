/*
 * Keeps the key, button and axis bindings of the race in one table and answers input questions
 * from it. A query finds its control's row, then asks the engine's input about that row's keys and
 * buttons. Axes take a separate path, so a trigger or stick never makes a control count as held,
 * pressed or released here. On-screen buttons are given a row's bindings and are read through
 * their own input afterwards.
 */
#include "gameplay/controls/input_table.h"

#include <algorithm>

#include "platform/engine/input/input.h"

namespace gameplay {

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;
using Axis = vehicle::PressButton::AxisBinding;

const std::vector<ControlBinding>& table() {
    // Built on the first call and kept until the program ends, so the span and row references
    // handed out stay valid. Rows may share a key, since each query looks only at its own row: K
    // is in both the high beams and the headset brake. The throttle and brake share the left
    // stick's Y axis with opposite signs.
    static const std::vector<ControlBinding> rows = {
        {DriveControl::Throttle,
         "throttle",
         {Key::UpArrow, Key::W},
         {},
         {Axis{GamepadAxis::RightTrigger, 1.0f}, Axis{GamepadAxis::LeftY, 1.0f}}},
        {DriveControl::Brake,
         "brake",
         {Key::DownArrow, Key::S},
         {},
         {Axis{GamepadAxis::LeftTrigger, 1.0f}, Axis{GamepadAxis::LeftY, -1.0f}}},
        {DriveControl::Left,
         "steer left",
         {Key::LeftArrow, Key::A},
         {GamepadButton::DpadLeft},
         {Axis{GamepadAxis::LeftX, -1.0f}}},
        {DriveControl::Right,
         "steer right",
         {Key::RightArrow, Key::D},
         {GamepadButton::DpadRight},
         {Axis{GamepadAxis::LeftX, 1.0f}}},
        {DriveControl::Handbrake, "handbrake", {Key::Space}, {GamepadButton::X}, {}},
        {DriveControl::Boost, "boost", {Key::LeftShift, Key::RightShift}, {GamepadButton::A}, {}},
        {DriveControl::Headlights, "headlights on/off", {Key::L}, {GamepadButton::Y}, {}},
        {DriveControl::HighBeams,
         "high beams (flash)",
         {Key::K},
         {GamepadButton::RightShoulder},
         {}},
        {DriveControl::Horn, "horn", {Key::H}, {GamepadButton::B}, {}},
        // The cameras read the platform's change-camera key (C) themselves.
        {DriveControl::Camera, "change camera", {}, {GamepadButton::Back}, {}},
        {DriveControl::SteeringMode,
         "steer by buttons, tilt or wheel",
         {Key::V},
         {GamepadButton::LeftStick},
         {}},
        // Escape is the back key, which the pause panel reads itself.
        {DriveControl::Pause, "pause", {}, {GamepadButton::Start}, {}},
        {DriveControl::TiltRecentre,
         "tilt: this angle is straight",
         {Key::T},
         {GamepadButton::DpadUp},
         {}},
        {DriveControl::TiltLessSensitive,
         "tilt: less sensitive",
         {Key::Minus, Key::KeypadMinus},
         {},
         {}},
        {DriveControl::TiltMoreSensitive,
         "tilt: more sensitive",
         {Key::Equals, Key::KeypadPlus},
         {},
         {}},
        {DriveControl::HeadsetThrottle,
         "headset: throttle",
         {Key::Alpha2, Key::I},
         {GamepadButton::A, GamepadButton::RightShoulder},
         {Axis{GamepadAxis::RightTrigger, 1.0f, 0.0f}}},
        {DriveControl::HeadsetBrake,
         "headset: brake",
         {Key::Alpha3, Key::K},
         {GamepadButton::B, GamepadButton::LeftShoulder},
         {Axis{GamepadAxis::LeftTrigger, 1.0f, 0.0f}}},
        {DriveControl::HeadsetLeft, "headset: steer left", {Key::A}, {}, {}},
        {DriveControl::HeadsetRight, "headset: steer right", {Key::D}, {}, {}},
    };
    return rows;
}

// Keys are tried first and buttons only when no key matches. An empty list adds nothing, so the
// camera and pause rows, which have no keys, answer to the controller alone.
template <class KeyTest, class ButtonTest>
bool anyOf(const ControlBinding& row, KeyTest keyTest, ButtonTest buttonTest) {
    return std::any_of(row.keys.begin(), row.keys.end(), keyTest) ||
           std::any_of(row.buttons.begin(), row.buttons.end(), buttonTest);
}

}  // namespace

std::span<const ControlBinding> inputTable() {
    return table();
}

// Each DriveControl value needs a row in the table, because the search result is dereferenced
// without a test. A new enumerator must come with its row.
const ControlBinding& bindingFor(DriveControl control) {
    const auto& rows = table();
    return *std::find_if(rows.begin(), rows.end(),
                         [control](const ControlBinding& row) { return row.control == control; });
}

bool controlHeld(DriveControl control) {
    const engine::Input& in = engine::input();
    return anyOf(
        bindingFor(control), [&](Key k) { return in.key(k); },
        [&](GamepadButton b) { return in.gamepadButton(b); });
}

// Looks at each key on its own: pressing W while the up arrow is already down counts as a new
// throttle press.
bool controlPressed(DriveControl control) {
    const engine::Input& in = engine::input();
    return anyOf(
        bindingFor(control), [&](Key k) { return in.keyDown(k); },
        [&](GamepadButton b) { return in.gamepadButtonDown(b); });
}

// One key going up is enough, even while another key of the same control is still down. Use
// controlHeld to learn whether the control is still on.
bool controlReleased(DriveControl control) {
    const engine::Input& in = engine::input();
    return anyOf(
        bindingFor(control), [&](Key k) { return in.keyUp(k); },
        [&](GamepadButton b) { return in.gamepadButtonUp(b); });
}

float controlAxis(DriveControl control) {
    return vehicle::PressButton::axisReading(bindingFor(control).axes);
}

// Replaces the button's three lists, so bindings it had before are gone rather than added to.
void bindPressButton(vehicle::PressButton& button, DriveControl control) {
    const ControlBinding& row = bindingFor(control);
    button.keys = row.keys;
    button.gamepadButtons = row.buttons;
    button.gamepadAxes = row.axes;
}

// Opposite pulls cancel: 0.8 on the throttle and 0.3 on the brake give 0.5, and equal pulls give
// 0, which the headset scheme takes as neither.
float headsetAxis4() {
    return controlAxis(DriveControl::HeadsetThrottle) - controlAxis(DriveControl::HeadsetBrake);
}

}  // namespace gameplay
