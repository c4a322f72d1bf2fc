#include "content/studio_reflections.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace content {

std::shared_ptr<engine::Cubemap> studioReflections(glm::vec4 top, glm::vec4 horizon,
                                                   glm::vec4 ground) {
    constexpr int kSize = 64;  // fine enough for the strips' edges
    const glm::vec4 softbox(0.95f, 0.93f, 0.9f, 0.0f);
    const glm::vec4 strip(0.75f, 0.72f, 0.7f, 0.0f);
    return std::make_shared<engine::Cubemap>(
        engine::Cubemap::painted(kSize, [&](const glm::vec3& d) {
            const glm::vec4 sky = d.y >= 0.0f ? glm::mix(horizon, top, std::pow(d.y, 0.6f))
                                              : glm::mix(horizon, ground, std::pow(-d.y, 0.4f));
            // Overhead: a wide soft-edged panel. Each side: a tall panel down to
            // below the horizon, where a flank seen from above mirrors it.
            const float overhead =
                glm::smoothstep(0.8f, 0.65f, std::max(std::abs(d.x), std::abs(d.z))) *
                glm::smoothstep(0.3f, 0.45f, d.y);
            const float side = glm::smoothstep(0.7f, 0.8f, std::abs(d.x)) *
                               glm::smoothstep(-0.5f, -0.4f, d.y) *
                               glm::smoothstep(0.2f, 0.1f, d.y);
            return sky + softbox * overhead + strip * side;
        }));
}

}  // namespace content
