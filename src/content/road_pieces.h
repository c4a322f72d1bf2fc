#pragma once
// The road templates of the highway scenes, each kPieceLength long: asphalt
// with lane markings, guard rails and light poles (the part on the "Road"
// layer that gives a piece its length), and verges, trees and hills on the
// "Scenery" layer, one draw each (a palette material); one variant carries a
// sign gantry. Its surface is a triangle mesh for the wheels, its rails are
// boxes.

#include <memory>
#include <vector>

#include "content/palette_texture.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene.h"

namespace content {

class RoadPieces {
  public:
    static constexpr int kVariants = 4;

    // Builds the shared meshes of every variant.
    RoadPieces();

    // A template of `variant` in the scene, its middle at z.
    engine::SceneObject& addTemplate(engine::Scene& scene, int variant, float z) const;

  private:
    Palette palette_;
    std::shared_ptr<engine::Material> material_;
    std::shared_ptr<engine::Mesh> asphalt_;
    std::vector<std::shared_ptr<engine::Mesh>> scenery_;
    std::shared_ptr<engine::Mesh> gantry_;
    std::shared_ptr<const engine::TriangleMesh> surface_;
};

}  // namespace content
