#pragma once
// Gives a copy made at run time the baked lighting of the template it was
// copied from: renderer by renderer, in hierarchy order.

#include <vector>

#include "platform/engine.h"

namespace engine {
class MeshRenderer;
}

namespace gameplay {

class VX_SetLightmapsManually : public engine::Behaviour<VX_SetLightmapsManually> {
  public:
    // The scene's one, found or made (on an object "SetLightmaps").
    static VX_SetLightmapsManually& Instance();

    // The copy must have the same renderers in the same order as the template.
    void AlignLightmaps(const engine::SceneObject& reference, const engine::SceneObject& target);

  private:
    std::vector<engine::MeshRenderer*> referenceRenderers_;
    std::vector<engine::MeshRenderer*> targetRenderers_;
};

}  // namespace gameplay
