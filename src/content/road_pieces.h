#pragma once
// The road of the highway scenes in pieces of kPieceLength: asphalt with lane
// markings, guard rails, verges, trees, light poles, hills and now and then a
// sign gantry. Each piece draws in one call (a palette material); its
// surface is a triangle mesh for the wheels and its rails are boxes.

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

    // The piece whose middle is at z.
    void addPiece(engine::Scene& scene, int index, float z) const;
    // A concrete barrier across the road at z.
    void addEnd(engine::Scene& scene, float z) const;

  private:
    Palette palette_;
    std::shared_ptr<engine::Material> material_;
    std::vector<std::shared_ptr<engine::Mesh>> variants_;
    std::shared_ptr<engine::Mesh> gantry_;
    std::shared_ptr<const engine::TriangleMesh> surface_;
};

}  // namespace content
