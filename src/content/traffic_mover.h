#pragma once
// Drives a traffic car straight along its lane at its own speed: each physics
// step it sets the body's velocity along the road (+z, or -z for oncoming
// traffic). The body floats just above the road without gravity, so nothing
// but the player's car ever pushes it.

#include "platform/engine.h"

namespace content {

class TrafficMover : public engine::Behaviour<TrafficMover> {
  public:
    float speed = 25.0f;     // metres per second
    float direction = 1.0f;  // +1 with the player, -1 oncoming

    void fixedUpdate() override;
};

}  // namespace content
