#pragma once
// Flames at a player car's exhausts while the boost is pressed: from each
// pipe's mouth a glowing (additive) teardrop with a hot white-blue core
// that fades through blue to nothing at its tip, stretching with the boost
// and flickering. All of a car's flames are one mesh, hidden otherwise, so
// they cost one draw and only while they show.

#include "content/car_body.h"
#include "platform/engine.h"
#include "platform/engine/render.h"

namespace vehicle {
class VehicleController;
}

namespace content {

class BoostGlow : public engine::Behaviour<BoostGlow> {
  public:
    static constexpr const char* kFlameName = "Boost Flame";
    // Metres behind the exhaust at full boost, before the flicker.
    static constexpr float kFullLength = 0.7f;

    engine::Ref<engine::MeshRenderer> flame;
    glm::vec3 exhaust{0.0f};  // car space, the right (or only) mouth the flames start from

    void lateUpdate() override;

  private:
    // The car on this object, found once rather than every frame.
    engine::Ref<vehicle::VehicleController> car_;
};

// Adds the flames, one at each mouth, pointing backwards.
void addBoostGlow(engine::SceneObject& car, const ExhaustMouths& exhausts);

}  // namespace content
