#pragma once
// The renderer: a subsystem that draws every enabled camera after lateUpdate,
// then the screen overlay. Rendering components register with it while they
// are enabled. Without a GPU (headless) it keeps the registry and draws
// nothing. When a scene has loaded, it builds the GPU programs that the
// scene, the objects kept over loads and the templates can need.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/render/screenshot.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class Projector;
class LensFlare;
class ParticleSystem;

namespace detail {
class GpuRenderer;
}

// What the last rendered frame cost.
struct RenderStats {
    int drawCalls = 0;
    long triangles = 0;
    // Program, material and mesh switches during the 3-D passes.
    int stateChanges = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    // GPU programs compiled and linked while the frame was drawn (none once
    // a loaded scene's programs are warm).
    int programsLinked = 0;
};

class Renderer : public Subsystem {
  public:
    Renderer();
    ~Renderer() override;

    void frameRender() override;

    // True while a GL context is attached (a window or an offscreen surface).
    bool hasGpu() const { return gpu_ != nullptr; }
    const RenderStats& stats() const { return stats_; }

    // Whether a post pass's fragment shader builds on this GPU (its first
    // error line goes to `error`). Without a GPU nothing will run it; it
    // passes when it has a main function.
    bool checkPostShader(const std::string& name, const std::string& fragmentSource,
                         std::string* error = nullptr) const;

    // The pixels of the last rendered frame; empty without a GPU.
    PixelImage capture() const;
    // Writes capture() as PNG; throws RenderError when there is no frame or
    // the file cannot be written.
    void saveScreenshot(const std::filesystem::path& path) const;

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<Projector*>& projectors() const { return projectors_; }
    const std::vector<LensFlare*>& lensFlares() const { return lensFlares_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }

    // Registration by the components (onEnable / onDisable).
    void add(Camera& camera);
    void remove(Camera& camera);
    void add(Light& light);
    void remove(Light& light);
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(Projector& projector);
    void remove(Projector& projector);
    void add(LensFlare& flare);
    void remove(LensFlare& flare);
    void add(ParticleSystem& particles);
    void remove(ParticleSystem& particles);

    // Used by the windowed runner around the life of its GL context.
    void attachGpu();
    void detachGpu();

  private:
    void warmUp();

    std::unique_ptr<detail::GpuRenderer> gpu_;
    SubscriptionToken sceneLoaded_ = 0;
    RenderStats stats_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<Projector*> projectors_;
    std::vector<LensFlare*> lensFlares_;
    std::vector<ParticleSystem*> particleSystems_;
};

// The renderer of the running engine, if one was made (components use this
// to unregister without creating one).
Renderer* findRenderer();

}  // namespace engine
