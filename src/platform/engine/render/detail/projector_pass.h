#pragma once
// Internal to the renderer: draws each projector onto the visible renderers
// inside its volume, blended over what the forward pass drew. Each one only
// touches the pixels its volume covers on screen (a scissor box), so a small
// shadow on a large road piece costs a small patch of pixels.

#include "platform/engine/detail/internal_only.h"

#include <vector>

#include <glm/vec2.hpp>

#include <memory>
#include "platform/engine/render/detail/camera_view.h"
#include "platform/engine/render/gl_program.h"

#include "platform/engine/render/renderer.h"

namespace engine::detail {

class ProjectorPass {
  public:
    ProjectorPass();
    // `origin`: where the camera's image starts in the bound framebuffer.
    void draw(const CameraView& view, glm::ivec2 origin, const Renderer& scene,
              const std::vector<MeshRenderer*>& visible, RenderStats& stats);

  private:
    // Made when first drawn with: the game's spots have no texture.
    GlProgram& program(bool textured);

    std::unique_ptr<GlProgram> plain_, textured_;
};

}  // namespace engine::detail
