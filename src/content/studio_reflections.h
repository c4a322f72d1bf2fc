#pragma once
// What the showroom's cars mirror: the stage's own dark sky with a wide
// softbox overhead and a strip light down each side, so that the clear coat
// shows a bright sheet on bonnets and roofs and long highlights on flanks.

#include <memory>

#include <glm/vec4.hpp>

#include "platform/engine/render.h"

namespace content {

std::shared_ptr<engine::Cubemap> studioReflections(glm::vec4 top, glm::vec4 horizon,
                                                   glm::vec4 ground);

}  // namespace content
