#pragma once
// The vehicle platform's settings, one record kept by the running engine: how the
// player drives (keyboard, the game's on-screen controls, or inputs written
// by other code), the steering options of the on-screen controls, the input
// axes and keys the controller reads, and the trail effect for brake lights.

#include <string>

#include "platform/engine/input/keys.h"
#include "platform/engine/object.h"

namespace engine {
class SceneObject;
}

namespace vehicle {

enum class ControllerType {
    Keyboard,  // the controller reads the axes and keys itself
    Mobile,    // the game's on-screen controls write the inputs
    Custom,    // other code (an autopilot, a test) writes the inputs
};

struct VehicleSettings {
    ControllerType controllerType = ControllerType::Keyboard;
    // On-screen steering: by tilting the phone, or with the on-screen wheel
    // (neither: the left and right buttons).
    bool useAccelerometerForSteering = false;
    bool useSteeringWheelForSteering = false;
    // Steering input per g of sideways tilt.
    float gyroSensitivity = 2.5f;

    std::string verticalInput = "Vertical";
    std::string horizontalInput = "Horizontal";

    engine::Key changeCameraKey = engine::Key::C;
    engine::Key handbrakeKey = engine::Key::Space;
    engine::Key boostKey = engine::Key::LeftShift;
    engine::Key hornKey = engine::Key::H;
    engine::Key lowBeamKey = engine::Key::L;
    engine::Key highBeamKey = engine::Key::K;

    // Placed on every brake light when set (a template object).
    engine::Ref<engine::SceneObject> tailLightTrails;

    // The record in use; the game sets it up at start-up.
    static VehicleSettings& instance();
};

}  // namespace vehicle
