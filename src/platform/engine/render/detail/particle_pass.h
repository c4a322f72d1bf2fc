#pragma once
// Internal to the renderer: draws every particle system in view, one call
// each, blended over the frame and hidden behind nearer surfaces. Its
// program is built only for a scene that has particles (a linked program
// holds about a megabyte in a software driver).

#include "platform/engine/detail/internal_only.h"

#include <memory>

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
    // Builds the program now when the scene has particle systems, so that
    // no frame waits for it when the first one comes into view.
    void warmUp(const Renderer& scene);

  private:
    GlProgram& program();

    std::unique_ptr<GlProgram> program_;
    unsigned emptyVertexArray_ = 0;
};

}  // namespace engine::detail
