#pragma once
// The look of one scene: ambient light, fog, the sky the cameras clear to and
// the scene-wide reflection cube for reflective paint. Put one RenderSettings
// on an object of the scene; without one the defaults below apply.

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/transform.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public Behaviour<RenderSettings> {
  public:
    // The settings of the loaded scenes (the first active one found), or a
    // default set when there is none.
    static const RenderSettings& active();

    Vec4 ambientLight{0.35f, 0.37f, 0.42f, 1.0f};

    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Vec4 fogColour{0.6f, 0.68f, 0.75f, 1.0f};
    float fogDensity = 0.01f;
    float fogStart = 50.0f;  // linear fog only
    float fogEnd = 300.0f;

    // The sky gradient: overhead, at the horizon, below the horizon.
    Vec4 skyTop{0.22f, 0.42f, 0.72f, 1.0f};
    Vec4 skyHorizon{0.72f, 0.8f, 0.88f, 1.0f};
    Vec4 skyGround{0.32f, 0.33f, 0.34f, 1.0f};
    // Brightness of the stars above the horizon (0: none).
    float stars = 0.0f;

    // Reflected by Paint materials without their own "_Cube"; when not set,
    // a cube of the sky gradient (made once, remade when the colours change).
    std::shared_ptr<Cubemap> reflectionCube;
    float reflectionIntensity = 1.0f;

    // Baked light maps, chosen by MeshRenderer::lightmapIndex, and what
    // their texels are multiplied by (above 1 for light brighter than white).
    std::vector<std::shared_ptr<Texture2D>> lightmaps;
    float lightmapScale = 1.0f;

    // reflectionCube, or the sky cube.
    std::shared_ptr<Cubemap> environment() const;

  private:
    mutable std::shared_ptr<Cubemap> skyCube_;
    mutable Vec4 skyCubeColours_[3]{};
};

}  // namespace engine
