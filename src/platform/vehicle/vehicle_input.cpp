// The keyboard and game-controller driving of the keyboard controller type.

#include <algorithm>

#include "platform/engine/input/input.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace vehicle {

void VehicleController::readKeyboard() {
    using engine::GamepadAxis;
    using engine::GamepadButton;
    const VehicleSettings& settings = VehicleSettings::instance();
    engine::Input& in = engine::input();

    // One axis serves both pedals, and the stronger of axis and trigger wins: vertical −0.7 with
    // the left trigger at 0.4 gives brake 0.7 and no gas from the axis.
    const float vertical = in.axis(settings.verticalInput);
    gasInput =
        std::max(std::clamp(vertical, 0.0f, 1.0f), in.gamepadAxis(GamepadAxis::RightTrigger));
    brakeInput =
        std::max(std::clamp(-vertical, 0.0f, 1.0f), in.gamepadAxis(GamepadAxis::LeftTrigger));
    steerInput = std::clamp(in.axis(settings.horizontalInput), -1.0f, 1.0f);
    handbrakeInput =
        in.key(settings.handbrakeKey) || in.gamepadButton(GamepadButton::A) ? 1.0f : 0.0f;
    boostInput = in.key(settings.boostKey) || in.gamepadButton(GamepadButton::X) ? 2.0f : 1.0f;
    // Low beams toggle once per press, so this asks for the press itself. High beams follow the
    // held key, and updateSounds flashes the horn when they go from off to on.
    if (in.keyDown(settings.lowBeamKey) || in.gamepadButtonDown(GamepadButton::Y))
        lowBeamHeadLightsOn = !lowBeamHeadLightsOn;
    highBeamHeadLightsOn =
        in.key(settings.highBeamKey) || in.gamepadButton(GamepadButton::LeftShoulder);
    hornInput = in.key(settings.hornKey) || in.gamepadButton(GamepadButton::B);
}

}  // namespace vehicle
