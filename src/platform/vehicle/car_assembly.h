#pragma once
// Puts the working parts of a car on an object: rigid body, body collider,
// centre-of-mass point, four wheels (front steered, rear driven and
// handbraked), two head lights, two brake lights, empty chassis and wheel
// model objects for the looks, and the controller last so that it finds
// them all. The object's origin is on the road under the car's middle; +z is
// its front. Visual meshes are the caller's: put them under the chassis and
// on the wheel models (axle along their x axis).

#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vehicle {

struct CarLayout {
    float mass = 1350.0f;
    // The body collider, and how high its bottom is above the road.
    engine::Vec3 bodySize{1.8f, 0.85f, 4.3f};
    float groundClearance = 0.3f;
    float wheelBase = 2.6f;
    float track = 1.56f;
    float wheelRadius = 0.34f;
    float centerOfMassHeight = 0.42f;
    // Forward of the middle; a little towards the engine.
    float centerOfMassAhead = 0.1f;
};

// Returns the controller it added (of type Controller, VehicleController or
// a game type derived from it).
template <class Controller = VehicleController>
Controller& assembleCar(engine::SceneObject& car, const CarLayout& layout = {});

// The steps of assembleCar: the parts, then pointing the controller at the
// chassis, the centre-of-mass point and the wheel models.
void assembleCarParts(engine::SceneObject& car, const CarLayout& layout);
void linkCarParts(VehicleController& controller);

template <class Controller>
Controller& assembleCar(engine::SceneObject& car, const CarLayout& layout) {
    assembleCarParts(car, layout);
    auto& controller = car.addComponent<Controller>();
    linkCarParts(controller);
    return controller;
}

}  // namespace vehicle
