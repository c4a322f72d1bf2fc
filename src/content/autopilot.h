#pragma once
// Drives the player's car with the game controller's stick and triggers,
// which press the on-screen buttons as a player's would: full throttle on a free lane; when
// traffic is close ahead it steers for the neighbouring lane with the most room that is clear
// alongside, or brakes behind the car when no lane is free. A car signalling a lane change
// counts in the lane it is moving into as well, and a car stopped with its hazards on is a
// fixed obstacle. It decides each physics step, on the poses the step starts from (the
// frame's poses are blended between steps and trail them). Used by the headless run and the
// demo.

#include <array>
#include <vector>

#include "content/highway_layout.h"
#include "platform/engine.h"

namespace gameplay {
class VX_PlayerHandler;
}
namespace vehicle {
class VehicleController;
}

namespace content {

class Autopilot : public engine::Behaviour<Autopilot> {
  public:
    // Seconds of driving ahead it looks for traffic, and the least distance.
    float lookAheadSeconds = 4.0f;
    float minimumLookAhead = 45.0f;
    // Steering input per metre away from the lane's middle, and taken off
    // per metre per second of sideways speed.
    float laneGain = 0.8f;
    float laneDamping = 0.4f;

    void fixedUpdate() override;
    void onDisable() override;

    int targetLane() const { return lane_; }

    // A traffic car as the autopilot sees it: its extent along the road,
    // the lanes it is in or moving into, and its speed along the road.
    struct Obstacle {
        float minZ = 0.0f;
        float maxZ = 0.0f;
        float speed = 0.0f;  // metres per second; 0 for a car stopped after a crash
        std::array<bool, kLaneCount> lanes{};
    };
    struct Lane {
        float room = 0.0f;       // metres of free road ahead of the car's nose, up to the range
        float speed = 0.0f;      // of the car at its end, metres per second
        bool alongside = false;  // the negative room is a car beside or touching ahead
    };
    // What lane `lane` leaves the car at road position `z` driving `ownSpeed`
    // (m/s): negative room when something is beside the car, or coming up
    // from behind faster than it drives.
    static Lane look(const std::vector<Obstacle>& traffic, int lane, float z, float range,
                     float ownSpeed);

  private:
    void release() const;
    // The run's player car and its parts, found again only when the run
    // names another car.
    void follow(engine::SceneObject* player);

    engine::Ref<engine::SceneObject> player_;
    engine::Ref<vehicle::VehicleController> car_;
    engine::Ref<gameplay::VX_PlayerHandler> scoring_;

    int lane_ = -1;
    int from_ = -1;  // the lane it last left
};

}  // namespace content
