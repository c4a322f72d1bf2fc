#pragma once
// Drives the player's car with the game controller's stick and triggers,
// which press the on-screen buttons as a player's would: full throttle on a free lane; when a
// traffic car is close ahead (forward ray tests along each lane) it steers for the neighbouring
// lane with the most room that is clear alongside, or brakes behind the car when no lane is free.
// Used by the headless run and the demo.

#include "platform/engine.h"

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

    void update() override;
    void onDisable() override;

    int targetLane() const { return lane_; }

  private:
    struct Lane {
        float room = 0.0f;   // metres of free road ahead of the car's nose, up to the range
        float speed = 0.0f;  // of the car at its end, metres per second
    };
    // Negative room when something is right beside the car, or coming up
    // from behind faster than the car drives (`ownSpeed`, m/s).
    Lane look(int lane, const engine::Vec3& car, float range, float ownSpeed) const;
    Lane lookAlong(float x, const engine::Vec3& car, float range, float ownSpeed) const;
    // Seconds until the car at top speed would reach the end of the lane's room.
    static float timeToReach(const Lane& lane, float range, float topSpeed);
    void release() const;

    int lane_ = -1;
};

}  // namespace content
