#pragma once
// Internal to the renderer: soft additive sprites. In the 3-D pass, the lamp
// glow of every light that has one (a billboard at the light, hidden behind
// nearer surfaces); after it, the lens flares of a camera with a FlareLayer
// (screen sprites at the flares' screen positions).

#include <vector>

#include "platform/engine/render/camera_view.h"
#include "platform/engine/render/gl_program.h"
#include "platform/engine/render/renderer.h"

namespace engine::detail {

class SpritePass {
  public:
    SpritePass();
    ~SpritePass();
    SpritePass(const SpritePass&) = delete;

    void drawGlows(const CameraView& view, const Renderer& scene, RenderStats& stats);
    void drawFlares(const CameraView& view, const Renderer& scene, RenderStats& stats);

  private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    void quad(Vec3 centre, Vec3 right, Vec3 up, Vec4 colour);
    void flush(const Mat4& matrix, bool depthTested, RenderStats& stats);

    GlProgram program_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace engine::detail
