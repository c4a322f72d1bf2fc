#pragma once
// Meshes made in code, centred on the origin: the parts the game's low-poly
// models are built from. Faces are flat shaded except the round side of the
// cylinder.

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/render/mesh.h"

namespace engine {

// All sizes must be positive; bad sizes throw std::invalid_argument.
std::shared_ptr<Mesh> makeBox(glm::vec3 size);
// A box whose edges and corners are cut off by `bevel` (less than half the
// smallest side).
std::shared_ptr<Mesh> makeBevelledBox(glm::vec3 size, float bevel);
// Round along the y axis, `segments` sides (3 or more), capped.
std::shared_ptr<Mesh> makeCylinder(float radius, float height, int segments);
// Flat in x/z facing up (+y), split into `cells` quads each way; the texture
// repeats `uvRepeat` times across it.
std::shared_ptr<Mesh> makePlane(glm::vec2 size, glm::ivec2 cells = {1, 1},
                                glm::vec2 uvRepeat = {1.0f, 1.0f});

}  // namespace engine
