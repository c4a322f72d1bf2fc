#pragma once
// On a wet road, cars throw up spray: a few spray emitters are handed to the
// cars nearest the camera (the player's among them) and thicken with speed.

#include <vector>

#include "platform/engine.h"

namespace engine {
class ParticleSystem;
}

namespace content {

class RoadSpray : public engine::Behaviour<RoadSpray> {
  public:
    int emitters = 4;
    float reach = 90.0f;        // metres from the camera
    float fullAtSpeed = 30.0f;  // m/s where the spray is thickest
    float opacity = 0.22f;

    void start() override;
    void update() override;

  private:
    void assign();

    std::vector<engine::Ref<engine::ParticleSystem>> sprays_;
    float nextAssign_ = 0.0f;
};

}  // namespace content
