#pragma once
// The vehicle platform: the car on wheels (VehicleController, VehicleWheel,
// VehicleLight) and how to assemble one, its settings record, the
// sound-source factory, the on-screen driving controls and the free camera.

#include "platform/vehicle/car_assembly.h"
#include "platform/vehicle/drivetrain.h"
#include "platform/vehicle/gearbox.h"
#include "platform/vehicle/press_button.h"
#include "platform/vehicle/sound_factory.h"
#include "platform/vehicle/steering_limit.h"
#include "platform/vehicle/steering_wheel.h"
#include "platform/vehicle/torque_curve.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_light.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/vehicle_wheel.h"
