#pragma once
// Internal to the renderer: the scene's sky, at the far plane. A camera that
// clears to the sky draws it after its opaque surfaces, where the depth
// buffer is still clear, so that the software rasteriser shades no sky pixel
// that a surface covers.

#include "platform/engine/detail/internal_only.h"

#include <memory>

#include "platform/engine/render/detail/camera_view.h"
#include "platform/engine/render/gl_program.h"
#include "platform/engine/render/render_settings.h"

namespace engine::detail {

class SkyPass {
  public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    enum class Coverage {
        Everywhere,  // the whole image, whatever is in it
        BehindScene  // only where the depth buffer is clear (tested, not written)
    };
    void draw(const CameraView& view, const RenderSettings& settings, Coverage coverage);

  private:
    // Made when first drawn: most scenes need only one of them.
    GlProgram& program(bool stars);

    std::unique_ptr<GlProgram> plain_, starry_;
    unsigned emptyVertexArray_ = 0;
};

}  // namespace engine::detail
