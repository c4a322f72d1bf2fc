/*
 * Keeps a particle system listed with the renderer while it is enabled, and finds the transform
 * its box follows.
 */
#include "platform/engine/render/particle_system.h"

#include <stdexcept>
#include <string>

#include "platform/engine/render/camera.h"
#include "platform/engine/render/renderer.h"

namespace engine {

void ParticleSystem::setCount(int count) {
    // Checked before storing, so a rejected call leaves the old count in place.
    if (count < 0 || count > kMaxCount) {
        throw std::invalid_argument("particle count " + std::to_string(count) + " outside 0.." +
                                    std::to_string(kMaxCount));
    }
    count_ = count;
}

Transform* ParticleSystem::anchor() const {
    if (follow)
        return follow.get();
    // Looked up on each call, so a change of main camera shows at the next draw.
    const Camera* camera = Camera::main();
    return camera ? &camera->transform() : nullptr;
}

void ParticleSystem::onEnable() {
    Engine::current().subsystem<Renderer>().add(*this);
}

void ParticleSystem::onDisable() {
    if (Renderer* renderer = findRenderer())
        renderer->remove(*this);
}

}  // namespace engine
