/*
 * Forwards each drawing request to the post context of the camera being drawn, which it borrows
 * and must not outlive.
 */
#include "platform/image_effects/image_graphics.h"

namespace image_effects {

RenderTexture PostChainGraphics::getTemporary(int width, int height) {
    return context_.temporary(width, height);
}

void PostChainGraphics::releaseTemporary(const RenderTexture& texture) {
    context_.release(texture);
}

void PostChainGraphics::blit(const RenderTexture& source, const RenderTexture& destination,
                             const Material& material) {
    // The pass is built at each blit, so an effect may change a material between two blits, as
    // Bloom does with its blur direction.
    context_.blit(source, destination, material.pass());
}

void PostChainGraphics::copy(const RenderTexture& source, const RenderTexture& destination) {
    context_.copy(source, destination);
}

void PostChainGraphics::clearWithSkybox(const RenderTexture& target) {
    context_.clearToSky(target);
}

RenderTexture PostChainGraphics::depthTexture() const {
    return context_.depth();
}

}  // namespace image_effects
