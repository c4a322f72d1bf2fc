#pragma once
// Internal to the renderer: soft additive sprites. In the 3-D pass, the lamp
// glow of every light that has one (a billboard at the light, hidden behind
// nearer surfaces); after it, the lens flares of a camera with a FlareLayer
// (screen sprites at the flares' screen positions, dimmed by the opaque
// surfaces in front of them as the depth buffer shows: one small read per
// flare).

#include "platform/engine/detail/internal_only.h"

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/render/detail/camera_view.h"
#include "platform/engine/render/detail/stream_vertices.h"
#include "platform/engine/render/gl_program.h"
#include "platform/engine/render/renderer.h"

namespace engine::detail {

class SpritePass {
  public:
    SpritePass();
    SpritePass(const SpritePass&) = delete;

    void drawGlows(const CameraView& view, const Renderer& scene, RenderStats& stats);
    // `origin`: where the camera's image starts in the bound framebuffer.
    void drawFlares(const CameraView& view, glm::ivec2 origin, const Renderer& scene,
                    RenderStats& stats);

  private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    // A lamp's own housing sits just behind its light and must not hide its flare.
    static constexpr float kFlareOccluderMargin = 0.25f;
    static constexpr int kFlareProbeRadius = 2;
    static constexpr int kFlareProbeSide = 2 * kFlareProbeRadius + 1;

    // The share of the pixels around a flare (pixel in the camera's image)
    // where no surface drawn so far lies nearer than the flare, whose depth
    // in front of the camera is `flareDepth`.
    static float flareVisibility(const CameraView& view, glm::ivec2 origin, glm::ivec2 pixel,
                                 float flareDepth);
    void quad(Vec3 centre, Vec3 right, Vec3 up, Vec4 colour);
    void flush(const Mat4& matrix, bool depthTested, RenderStats& stats);

    GlProgram program_;
    StreamVertices stream_;
    std::vector<Vertex> vertices_;
};

}  // namespace engine::detail
