#pragma once
// What a screen effect draws with while it processes a frame: temporary
// images borrowed from the camera's pool and given back within the call,
// full-screen passes through a material, copies, the sky and the depth of
// the frame. The renderer's post chain is the real one; tests can record.

#include "platform/image_effects/effect_material.h"

namespace engine {
class PostContext;
}

namespace image_effects {

class ImageGraphics {
  public:
    virtual ~ImageGraphics() = default;

    virtual RenderTexture getTemporary(int width, int height) = 0;
    virtual void releaseTemporary(const RenderTexture& texture) = 0;
    // Draws all of `source` through the material into all of `destination`.
    virtual void blit(const RenderTexture& source, const RenderTexture& destination,
                      const Material& material) = 0;
    virtual void copy(const RenderTexture& source, const RenderTexture& destination) = 0;
    // Fills `target` with the sky as the camera sees it (colour only).
    virtual void clearWithSkybox(const RenderTexture& target) = 0;
    // The depth of the frame; empty unless the camera keeps a depth texture.
    virtual RenderTexture depthTexture() const = 0;
};

// The renderer's post chain of the camera being drawn.
class PostChainGraphics final : public ImageGraphics {
  public:
    explicit PostChainGraphics(engine::PostContext& context) : context_(context) {}

    RenderTexture getTemporary(int width, int height) override;
    void releaseTemporary(const RenderTexture& texture) override;
    void blit(const RenderTexture& source, const RenderTexture& destination,
              const Material& material) override;
    void copy(const RenderTexture& source, const RenderTexture& destination) override;
    void clearWithSkybox(const RenderTexture& target) override;
    RenderTexture depthTexture() const override;

  private:
    engine::PostContext& context_;
};

}  // namespace image_effects
