#pragma once
// The base of a camera's screen effects. It checks what the device can run
// and hands the frame to the effect through ImageGraphics, either from a
// source into a destination or, for effects that prefer it, in place with a
// frame-sized scratch image.

#include "platform/engine/render/post_effect.h"
#include "platform/image_effects/image_graphics.h"

namespace engine {
class Camera;
}

namespace image_effects {

class PostEffectsBase : public engine::PostEffect {
  public:
    // Capability flags an effect sets at construction.
    bool supportHDRTextures = false;
    bool isSupported = false;

    // True when the device can run screen effects at all.
    bool CheckSupport() const;
    // True when the device can run this shader (false for none).
    bool CheckShader(const Shader* shader) const;

    // The camera on this effect's object, if any.
    engine::Camera* camera() const;

  protected:
    // The effect's frame work.
    virtual void processImage(ImageGraphics& graphics, const RenderTexture& source,
                              const RenderTexture& destination) = 0;
    virtual bool processesInPlace() const { return false; }
    virtual void processInPlace(ImageGraphics& graphics, const RenderTexture& frame,
                                const RenderTexture& scratch);

  private:
    void renderImage(engine::PostContext& context, const engine::RenderTarget& source,
                     const engine::RenderTarget& destination) final;
    bool prefersInPlace() const final { return processesInPlace(); }
    void renderInPlace(engine::PostContext& context, const engine::RenderTarget& frame,
                       const engine::RenderTarget& scratch) final;
};

}  // namespace image_effects
