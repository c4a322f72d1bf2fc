#pragma once
// Internal to the renderer: clears a camera's image to the scene's sky.

#include "platform/engine/detail/internal_only.h"

#include "platform/engine/render/detail/camera_view.h"
#include "platform/engine/render/gl_program.h"
#include "platform/engine/render/render_settings.h"

namespace engine::detail {

class SkyPass {
  public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    void draw(const CameraView& view, const RenderSettings& settings);

  private:
    GlProgram program_;
    unsigned emptyVertexArray_ = 0;
};

}  // namespace engine::detail
