#pragma once
// The centre of everything an object draws, as one box around the world
// bounds of the mesh renderers in its hierarchy. Particle systems have no
// fixed extent and take no part.

#include "platform/engine.h"

namespace effects {

class VX_GetBounds : public engine::Behaviour<VX_GetBounds> {
  public:
    // The zero vector when the hierarchy draws no mesh.
    static engine::Vec3 GetBoundsCenter(const engine::Transform& obj);
};

}  // namespace effects
