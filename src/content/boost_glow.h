#pragma once
// A flame at a player car's exhaust while the boost is pressed: a glowing
// (additive) box that stretches with the boost and flickers; hidden
// otherwise, so it costs a draw only while it shows.

#include "platform/engine.h"
#include "platform/engine/render.h"

namespace content {

class BoostGlow : public engine::Behaviour<BoostGlow> {
  public:
    static constexpr const char* kFlameName = "Boost Flame";
    // Metres behind the exhaust at full boost, before the flicker.
    static constexpr float kFullLength = 0.7f;

    engine::Ref<engine::MeshRenderer> flame;
    glm::vec3 exhaust{0.0f};  // car space, where the flame starts

    void lateUpdate() override;
};

// Adds the flame, starting at `exhaust` (car space) and pointing backwards.
void addBoostGlow(engine::SceneObject& car, glm::vec3 exhaust);

}  // namespace content
