/*
 * Answers whether shaders run here by asking the engine's renderer to check them, and keeps the
 * names already reported.
 */
#include "platform/image_effects/effects_device.h"

#include "platform/engine/log.h"
#include "platform/engine/render/renderer.h"

namespace image_effects {

EffectsDevice& EffectsDevice::current() {
    return engine::Engine::current().subsystem<EffectsDevice>();
}

bool EffectsDevice::supportsShader(const Shader& shader) {
    std::string error;
    const auto& renderer = engine::Engine::current().subsystem<engine::Renderer>();
    if (renderer.checkPostShader(shader.name, shader.fragmentSource, &error))
        return true;
    // The insert succeeds just once per name, so two failing shaders sharing a name give one line.
    if (reported_.insert(shader.name).second)
        engine::log("screen effect shader " + shader.name + " cannot run here: " + error);
    return false;
}

}  // namespace image_effects
