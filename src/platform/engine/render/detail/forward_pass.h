#pragma once
// Internal to the renderer: the 3-D pass of one camera. Culls the renderers by
// their world bounds and chooses the per-pixel and per-vertex lights of each
// and so the program variant it needs. Renderers that share program,
// material, mesh and lights become one instanced draw. Opaque batches draw
// program by program, each program's nearest first, so that the depth test
// rejects what lies behind before it is shaded; blended ones draw back to
// front after the sky.

#include "platform/engine/detail/internal_only.h"

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/bounds.h"
#include "platform/engine/render/detail/camera_view.h"
#include "platform/engine/render/detail/forward_variants.h"
#include "platform/engine/render/detail/instance_stream.h"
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

    // Culls and sorts the scene for the camera and draws its opaque surfaces.
    void drawOpaque(const CameraView& view, const Renderer& scene, const RenderSettings& settings,
                    RenderStats& stats);
    // Then the blended surfaces of the same camera.
    void drawBlended(const CameraView& view, const RenderSettings& settings, RenderStats& stats);

    // Links the programs of the given draws and draws nothing with each into
    // the bound image, with the material's textures, so that the driver has
    // built each program for the way it draws there and no frame waits for
    // a compiler.
    void warmUp(const std::vector<LikelyDraw>& draws, const RenderSettings& settings);

    // Forgets the culling shared between the cameras of the last frame.
    void beginFrame() { sharedCulling_.valid = false; }

    // The renderers drawn by the last drawOpaque(), for the passes that follow.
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
        // The chosen lights in one number: equal for equal choices.
        std::uint64_t key() const;
    };
    struct Item {
        MeshRenderer* renderer;
        const Material* material;
        const Mesh* mesh;
        Mat4 model;
        float distance;
        ForwardFeatures features;
        std::uint32_t program;  // features.key()
        int lightmap = -1;      // index into the scene's light maps, -1 for none
        bool mirrored = false;  // the placement turns the winding around
        Choice lights;
    };
    // Consecutive items of one sorted list drawn as one instanced draw.
    struct Batch {
        const Item* first;
        int count;
        float nearest;
        int instances;  // the first one's number in the instance stream
    };
    class Programs;
    class Submitter;

    void collectLights(const CameraView& view, const Renderer& scene);
    void collectItems(const CameraView& view, const Renderer& scene, const RenderSettings& settings,
                      RenderStats& stats);
    void makeBatches();
    Choice chooseLights(const MeshRenderer& renderer, const Bounds& bounds) const;
    void fillFrameLights();

    std::unique_ptr<Programs> programs_;
    InstanceStream instances_;
    std::vector<FrameLight> lights_;
    // Per frame light, in the per-draw block's layout.
    Vec4 lightPosition_[kMaxFrameLights];
    Vec4 lightColour_[kMaxFrameLights];
    Vec4 lightSpot_[kMaxFrameLights];
    std::vector<Item> opaque_;
    std::vector<Item> blended_;
    std::vector<Batch> opaqueBatches_;
    std::vector<Batch> blendedBatches_;
    std::vector<MeshRenderer*> visible_;
    long pass_ = 0;
    struct SharedCulling {
        bool valid = false;
        Frustum planes{};
        std::uint32_t mask = 0;
        std::vector<MeshRenderer*> passed;
    };
    SharedCulling sharedCulling_;
};

}  // namespace engine::detail
