/*
 * Adds the flare to the renderer when it is enabled and takes it out when disabled; a rejected
 * brightness leaves the previous value in place.
 */
#include "platform/engine/render/lens_flare.h"

#include <stdexcept>

#include "platform/engine/render/renderer.h"

namespace engine {

void LensFlare::setBrightness(float brightness) {
    if (brightness < 0.0f)
        throw std::invalid_argument("lens flare brightness cannot be negative");
    brightness_ = brightness;
}

void LensFlare::onEnable() {
    Engine::current().subsystem<Renderer>().add(*this);
}

void LensFlare::onDisable() {
    if (Renderer* renderer = findRenderer())
        renderer->remove(*this);
}

}  // namespace engine
