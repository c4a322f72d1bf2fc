#pragma once
// Internal to the renderer: draws every particle system in view, one call
// each, blended over the frame and hidden behind nearer surfaces.

#include "platform/engine/detail/internal_only.h"

#include "platform/engine/render/detail/camera_view.h"
#include "platform/engine/render/gl_program.h"
#include "platform/engine/render/renderer.h"

namespace engine::detail {

class ParticlePass {
  public:
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;

    void draw(const CameraView& view, const Renderer& scene, RenderStats& stats);

  private:
    GlProgram program_;
    unsigned emptyVertexArray_ = 0;
};

}  // namespace engine::detail
