#pragma once
// Internal to the renderer: the 3-D pass of one camera. Culls the renderers by
// their world bounds, sorts the opaque ones by program, material and mesh (so
// that state changes stay few) and the blended ones back to front, chooses the
// per-pixel and per-vertex lights of each, and draws.

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/render/camera_view.h"
#include "platform/engine/render/gl_program.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/quality_settings.h"
#include "platform/engine/render/render_settings.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/shader_sources.h"

namespace engine::detail {

class ForwardPass {
  public:
    ForwardPass();
    ~ForwardPass();
    ForwardPass(const ForwardPass&) = delete;

    void draw(const CameraView& view, const Renderer& scene, const RenderSettings& settings,
              RenderStats& stats);

    // The renderers drawn by the last draw(), for the passes that follow.
    const std::vector<MeshRenderer*>& visible() const { return visible_; }

  private:
    struct Item {
        MeshRenderer* renderer;
        Material* material;
        const Mesh* mesh;
        float distance;
    };
    struct FrameLight {
        const Light* light;
        Vec3 position;
        std::uint32_t mask;
    };
    struct Choice {
        int pixel[QualitySettings::kMaxPixelLights];
        int pixelCount = 0;
        int vertex[kMaxVertexLights];
        int vertexCount = 0;
    };
    class Programs;

    void collectLights(const CameraView& view, const Renderer& scene);
    void collectItems(const CameraView& view, const Renderer& scene, RenderStats& stats);
    Choice chooseLights(const MeshRenderer& renderer) const;

    std::unique_ptr<Programs> programs_;
    std::vector<FrameLight> lights_;
    std::vector<Item> opaque_;
    std::vector<Item> blended_;
    std::vector<MeshRenderer*> visible_;
};

}  // namespace engine::detail
