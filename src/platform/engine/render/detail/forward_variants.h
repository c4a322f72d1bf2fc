#pragma once
// Internal to the renderer: the forward program variant of a renderer, and
// the variants the renderers of some scenes can come to need. A variant
// follows from the surface (shader kind, texture, shininess, baked light,
// the scene's fog) and from the lights chosen for it each frame; the lights
// that can reach the renderer's layer bound those choices.

#include "platform/engine/detail/internal_only.h"

#include <vector>

#include "platform/engine/render/detail/shader_sources.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/render_settings.h"

namespace engine {
class MeshRenderer;
class Scene;
}  // namespace engine

namespace engine::detail {

float shininessOf(const Material& material);

// The features that do not depend on the lights; `lightmap` gets the index
// of the renderer's baked light map, or -1.
ForwardFeatures surfaceFeatures(const MeshRenderer& renderer, const Material& material,
                                const RenderSettings& settings, int& lightmap);

// A variant that a material can be drawn with.
struct LikelyDraw {
    ForwardFeatures features;
    const Material* material;
    int lightmap;  // -1 for none
};

// Every variant that the renderers in `scenes` (inactive ones too) can need
// under the lights there, with `pixelLimit` per-pixel lights, with each
// material that needs it (the driver builds a program for the textures it
// reads too).
std::vector<LikelyDraw> likelyDraws(const std::vector<const Scene*>& scenes,
                                    const RenderSettings& settings, int pixelLimit);

}  // namespace engine::detail
