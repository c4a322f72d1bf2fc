/*
 * Connects the engine's render calls to an effect's own frame work. Each call wraps the context in
 * a short-lived ImageGraphics and passes it to processImage or processInPlace, so effects never
 * touch the context directly.
 */
#include "platform/image_effects/post_effects_base.h"

#include "platform/engine/render/camera.h"
#include "platform/engine/scene_object.h"
#include "platform/image_effects/effects_device.h"

namespace image_effects {

bool PostEffectsBase::CheckSupport() const {
    return EffectsDevice::current().supportsScreenEffects();
}

bool PostEffectsBase::CheckShader(const Shader* shader) const {
    // The null test comes first, since the device takes a reference.
    return shader && EffectsDevice::current().supportsShader(*shader);
}

engine::Camera* PostEffectsBase::camera() const {
    return getComponent<engine::Camera>();
}

// Fallback for effects without in-place work of their own: draw into scratch, then copy back, so
// the frame is not read and written in one pass.
void PostEffectsBase::processInPlace(ImageGraphics& graphics, const RenderTexture& frame,
                                     const RenderTexture& scratch) {
    processImage(graphics, frame, scratch);
    graphics.copy(scratch, frame);
}

void PostEffectsBase::renderImage(engine::PostContext& context, const engine::RenderTarget& source,
                                  const engine::RenderTarget& destination) {
    PostChainGraphics graphics(context);
    processImage(graphics, source, destination);
}

void PostEffectsBase::renderInPlace(engine::PostContext& context, const engine::RenderTarget& frame,
                                    const engine::RenderTarget& scratch) {
    PostChainGraphics graphics(context);
    processInPlace(graphics, frame, scratch);
}

}  // namespace image_effects
