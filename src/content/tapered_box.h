#pragma once
// A box whose top face is smaller than its bottom and may sit further back:
// the sloped windscreens, bonnets and cabins of the low-poly vehicles.

#include <memory>

#include <glm/vec2.hpp>

#include "platform/engine/render/mesh.h"

namespace content {

// Sizes are width (x) by length (z); the shape is centred on the origin,
// `height` tall, with the top face's middle shifted `topShiftZ` along z.
// Flat shaded. Throws std::invalid_argument for sizes that are not positive.
std::shared_ptr<engine::Mesh> makeTaperedBox(glm::vec2 bottom, glm::vec2 top, float height,
                                             float topShiftZ = 0.0f);

}  // namespace content
