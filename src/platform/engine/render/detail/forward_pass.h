#pragma once
// Internal to the renderer: the 3-D pass of one camera. Culls the renderers by
// their world bounds, chooses the per-pixel and per-vertex lights of each and
// so the program variant it needs, sorts the opaque ones by program, material
// and mesh (so that state changes stay few) and the blended ones back to
// front, and draws.

#include "platform/engine/detail/internal_only.h"

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/bounds.h"
#include "platform/engine/render/detail/camera_view.h"
#include "platform/engine/render/detail/shader_sources.h"
#include "platform/engine/render/gl_program.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/quality_settings.h"
#include "platform/engine/render/render_settings.h"
#include "platform/engine/render/renderer.h"

namespace engine::detail {

class ForwardPass {
  public:
    ForwardPass();
    ~ForwardPass();
    ForwardPass(const ForwardPass&) = delete;

    void draw(const CameraView& view, const Renderer& scene, const RenderSettings& settings,
              RenderStats& stats);

    // Forgets the culling shared between the cameras of the last frame.
    void beginFrame() { sharedCulling_.valid = false; }

    // The renderers drawn by the last draw(), for the passes that follow.
    const std::vector<MeshRenderer*>& visible() const { return visible_; }

  private:
    struct FrameLight {
        const Light* light;
        Vec3 position;
        std::uint32_t mask;
        bool spot;
    };
    struct Choice {
        int pixel[QualitySettings::kMaxPixelLights];
        int pixelCount = 0;
        int vertex[kMaxVertexLights];
        int vertexCount = 0;
    };
    struct Item {
        MeshRenderer* renderer;
        Material* material;
        const Mesh* mesh;
        float distance;
        ForwardFeatures features;
        std::uint32_t program;  // features.key()
        int lightmap = -1;      // index into the scene's light maps, -1 for none
        Choice lights;
    };
    class Programs;

    void collectLights(const CameraView& view, const Renderer& scene);
    void collectItems(const CameraView& view, const Renderer& scene, const RenderSettings& settings,
                      RenderStats& stats);
    Choice chooseLights(const MeshRenderer& renderer, const Bounds& bounds) const;
    void fillFrameLights();

    std::unique_ptr<Programs> programs_;
    std::vector<FrameLight> lights_;
    // Per frame light, in the per-draw block's layout.
    Vec4 lightPosition_[kMaxFrameLights];
    Vec4 lightColour_[kMaxFrameLights];
    Vec4 lightSpot_[kMaxFrameLights];
    std::vector<Item> opaque_;
    std::vector<Item> blended_;
    std::vector<MeshRenderer*> visible_;
    struct SharedCulling {
        bool valid = false;
        Frustum planes{};
        std::uint32_t mask = 0;
        std::vector<MeshRenderer*> passed;
    };
    SharedCulling sharedCulling_;
};

}  // namespace engine::detail
