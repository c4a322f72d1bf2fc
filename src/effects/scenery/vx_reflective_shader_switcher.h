#pragma once
// Gives the reflective car paints the scene's own reflection cube, so that
// cars mirror the sky of the scene they drive in. The materials are shared
// assets: every object that uses one changes with it.

#include <memory>
#include <vector>

#include "platform/engine.h"

namespace engine {
class Material;
class Cubemap;
}  // namespace engine

namespace effects {

class VX_ReflectiveShaderSwitcher : public engine::Behaviour<VX_ReflectiveShaderSwitcher> {
  public:
    std::vector<std::shared_ptr<engine::Material>> reflectiveMaterials;
    float reflectionIntensity = 1.0f;

    void start() override;

  private:
    std::shared_ptr<engine::Cubemap> reflectiveCube_;
};

}  // namespace effects
