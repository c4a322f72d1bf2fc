#pragma once
// Internal to the renderer: draws each projector onto the visible renderers
// inside its volume, blended over what the forward pass drew.

#include "platform/engine/detail/internal_only.h"

#include <vector>

#include "platform/engine/render/detail/camera_view.h"
#include "platform/engine/render/gl_program.h"
#include "platform/engine/render/renderer.h"

namespace engine::detail {

class ProjectorPass {
  public:
    ProjectorPass();
    void draw(const CameraView& view, const Renderer& scene,
              const std::vector<MeshRenderer*>& visible, RenderStats& stats);

  private:
    GlProgram program_;
};

}  // namespace engine::detail
