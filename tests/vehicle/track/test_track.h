#pragma once
// A flat straight road of triangle-mesh pieces along +z (x = 0 its middle,
// y = 0 its surface), the starter car on it, and a driver that changes lanes
// as fast as the car allows. For headless runs at 0.02 s frames.

#include "platform/engine.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"

namespace vehicle_track {

constexpr float kLaneWidth = 3.6f;

// Pieces `pieceLength` long from z = -pieceLength to `length`, each a grid
// of triangles `width` wide.
void buildFlatRoad(float length, float width = 20.0f, float pieceLength = 50.0f);

// The starter car with its origin at `position`, facing +z, driven by code.
vehicle::VehicleController& spawnStarterCar(const engine::Vec3& position = engine::Vec3(0.0f));

// Puts the car back at `z` with its velocity and sideways place kept.
void moveCarBack(vehicle::VehicleController& car, float z);

// Full throttle from rest; returns the game seconds until `speed` km/h, or a
// negative value if it is not reached within `limit` seconds.
float secondsToSpeed(engine::HeadlessRunner& runner, vehicle::VehicleController& car, float speed,
                     float limit = 60.0f);

// Steering input that takes the car to the lane at `targetX` and straightens
// it there, using the car's own steering limit.
float laneChangeSteer(const vehicle::VehicleController& car, float targetX);

// Holds the car at `speed` km/h on a straight line at x = `laneX` until
// it runs steadily.
void cruise(engine::HeadlessRunner& runner, vehicle::VehicleController& car, float speed,
            float laneX = 0.0f, float seconds = 4.0f);

// Gas that holds `speed` km/h.
float cruiseGas(const vehicle::VehicleController& car, float speed);

struct LaneChange {
    float reached = -1.0f;     // seconds until the car's middle is 3.6 m across
    float settled = -1.0f;     // seconds until it runs straight in the new lane
    float peakYawRate = 0.0f;  // rad/s
    int lateralReversals = 0;  // sign changes of the sideways speed after reaching
};

// One lane change of kLaneWidth to the right, speed held by the throttle.
LaneChange changeLane(engine::HeadlessRunner& runner, vehicle::VehicleController& car, float speed,
                      float limit = 6.0f);

}  // namespace vehicle_track
