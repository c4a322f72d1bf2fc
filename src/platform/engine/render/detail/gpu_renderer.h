#pragma once
// Internal to the renderer: everything that needs the GL context, made when a
// context is attached and dropped before it goes away.

#include "platform/engine/detail/internal_only.h"

#include "platform/engine/render/detail/forward_pass.h"
#include "platform/engine/render/detail/overlay_pass.h"
#include "platform/engine/render/detail/particle_pass.h"
#include "platform/engine/render/detail/post_chain.h"
#include "platform/engine/render/detail/projector_pass.h"
#include "platform/engine/render/detail/sky_pass.h"
#include "platform/engine/render/detail/sprite_pass.h"
#include "platform/engine/render/renderer.h"

namespace engine::detail {

class GpuRenderer {
  public:
    GpuRenderer();
    void renderFrame(const Renderer& scene, RenderStats& stats);
    PixelImage capture(int width, int height) const;
    // Builds the programs that the renderers in `scenes` can need and those
    // that the cameras of `scene` use, so that the frames that follow wait
    // for no compiler (see ForwardPass::warmUp).
    void warmUp(const Renderer& scene, const std::vector<const Scene*>& scenes);
    PostChain& post() { return post_; }

  private:
    void renderCamera(const Camera& camera, const Renderer& scene, const RenderSettings& settings,
                      RenderStats& stats, bool warmingUp = false);

    ForwardPass forward_;
    SkyPass sky_;
    ProjectorPass projectors_;
    ParticlePass particles_;
    SpritePass sprites_;
    PostChain post_;
    OverlayPass overlay_;
};

}  // namespace engine::detail
