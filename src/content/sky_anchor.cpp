#include "content/sky_anchor.h"

#include "platform/engine/render.h"

namespace content {

void SkyAnchor::lateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    // The light shines along the object's forward axis: the sky object
    // sits the other way.
    transform().setPosition(camera->transform().position() - transform().forward() * distance);
}

}  // namespace content
