#pragma once
// The road templates of the highway scenes, each kPieceLength long: the
// carriageway with its lane markings (the part on the "Road" layer that gives
// a piece its length, and the only one that takes shadows and headlight
// beams), and guard rails, street lamps, verges, trees and hills on the
// "Scenery" layer, one draw each (a palette material in the look's colours);
// one variant carries a sign gantry. Its surface is a triangle mesh for the
// wheels, its rails are boxes. Lit lamps bring a light each (for what drives
// past) and pools of light baked into the piece.

#include <memory>
#include <vector>

#include "content/highway_look.h"
#include "content/palette_texture.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene.h"

namespace content {

class RoadPieces {
  public:
    static constexpr int kVariants = 4;

    // Builds the shared meshes of every variant in the look's colours.
    explicit RoadPieces(const RoadLook& look);

    // The baked light of lit street lamps (light map 0 of the scene), or
    // null when the lamps are dark; its texels are scaled by lightPoolScale().
    const std::shared_ptr<engine::Texture2D>& lightPools() const { return lightPools_; }

    // A template of `variant` in the scene, its middle at z.
    engine::SceneObject& addTemplate(engine::Scene& scene, int variant, float z) const;

  private:
    RoadLook look_;
    Palette palette_;
    std::shared_ptr<engine::Material> material_;
    std::shared_ptr<engine::Mesh> asphalt_;
    std::vector<std::shared_ptr<engine::Mesh>> scenery_;
    std::shared_ptr<engine::Mesh> gantry_;
    std::shared_ptr<const engine::TriangleMesh> surface_;
    std::shared_ptr<engine::Texture2D> lightPools_;
};

// The pools of light under the street lamps of one piece, as a light map.
std::shared_ptr<engine::Texture2D> makeLightPools(const RoadLook& look);
float lightPoolScale();

}  // namespace content
