#pragma once
// Car bodies lofted along their length: cross-sections at stations along z,
// joined by flat faces. One loft gives a lower body with its bonnet, deck and
// flanks, or a glasshouse with its windscreen, roof and side windows; which
// faces go into a mesh is chosen by band, so that glass and paint of one
// loft end up in the meshes of their own materials.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/render/mesh.h"

namespace content {

// Collects flat-shaded polygons into a mesh.
class FlatFaces {
  public:
    // A flat polygon turned to face along `outward`; repeated corners are
    // dropped and what is left of less than three corners is skipped.
    void polygon(std::vector<glm::vec3> corners, glm::vec3 outward);
    std::shared_ptr<engine::Mesh> mesh(const char* name);

  private:
    std::vector<glm::vec3> positions_, normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<std::uint32_t> indices_;
};

// One cross-section, mirrored about x = 0. Its outline runs from the
// underside's edge (halfWidth - bevel, bottom) up the flank to
// (halfWidth, shoulder), leans in to (topHalfWidth, top - crown) and meets
// the middle of the top at (0, top).
struct Section {
    float z = 0.0f;
    float bottom = 0.0f;
    float shoulder = 0.0f;
    float top = 0.0f;
    float halfWidth = 0.9f;
    float topHalfWidth = 0.8f;
    float bevel = 0.0f;
    float crown = 0.0f;
};

enum class LoftBand {
    Under,  // the underside and its bevels
    Flank,  // the sides up to the top's edge
    Top,    // the top from its edges to the middle
    End,    // the first and the last section's faces
};

// Whether the faces of `band` between section `segment` and the next go into
// the mesh; the first section's end face is segment 0, the last one's the
// last segment.
using LoftPick = std::function<bool(int segment, LoftBand band)>;

// A flat-shaded mesh of the picked faces, each facing out. Sections run from
// the front (largest z) to the back; throws std::invalid_argument for fewer
// than two sections or ones out of order.
std::shared_ptr<engine::Mesh> loftMesh(const std::vector<Section>& sections, const LoftPick& pick);

// Height of a section's top surface at `x` off the middle.
float topHeightAt(const Section& section, float x);

// A band laid over the top surfaces of the picked segments, from `x0` to
// `x1` off the middle (and its mirror image), `lift` above them: stripes.
std::shared_ptr<engine::Mesh> stripeMesh(const std::vector<Section>& sections, float x0, float x1,
                                         float lift, const std::function<bool(int)>& segments);

}  // namespace content
