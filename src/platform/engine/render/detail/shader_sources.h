#pragma once
// Internal to the renderer: the GLSL of the built-in programs.

#include "platform/engine/detail/internal_only.h"

#include <cstdint>
#include <string>

#include "platform/engine/render/material.h"
#include "platform/engine/render/quality_settings.h"

namespace engine::detail {

constexpr int kMaxFrameLights = 16;
constexpr int kMaxVertexLights = 4;
// Layout of the per-draw uniform block uDraw (vec4s): [0].y the vertex
// light count, then the chosen lights.
constexpr int kDrawPixelLightsAt = 1;
constexpr int kDrawVertexLightsAt = kDrawPixelLightsAt + 3 * QualitySettings::kMaxPixelLights;
constexpr int kDrawVectors = kDrawVertexLightsAt + 3 * kMaxVertexLights;

// What one forward program is made for. Everything that stays the same over
// a draw is compiled in rather than branched on: the software rasteriser
// pays for every branch and every unused input on each pixel.
struct ForwardFeatures {
    ShaderKind kind = ShaderKind::Lit;
    int fogMode = 0;            // 0 none, 1 linear, 2 exponential, 3 exponential squared
    int pixelLights = 0;        // lit kinds: per-pixel lights, 0..kMaxPixelLights
    bool vertexLights = false;  // lit kinds: some per-vertex lights (counted per draw)
    bool spotLights = false;    // lit kinds: a chosen light is a spot
    bool mainTexture = false;
    bool lightmap = false;  // lit kinds: baked light
    bool specular = false;  // lit kinds: shininess above 0

    bool lit() const {
        return kind == ShaderKind::Lit || kind == ShaderKind::Paint ||
               kind == ShaderKind::CarPaint || kind == ShaderKind::Transparent;
    }
    // Highlights come from the per-pixel lights alone: without one, a shiny
    // surface draws like a matte one and shares its program.
    bool specularShown() const { return lit() && specular && pixelLights > 0; }
    // Unique per program (features that draw alike share one); orders by kind first.
    std::uint32_t key() const;
};

std::string forwardVertexSource(const ForwardFeatures& features);
std::string forwardFragmentSource(const ForwardFeatures& features);
std::string spriteVertexSource();
std::string spriteFragmentSource();
// The sky's gradient, with the night's stars or without (a shader without
// them, since the software rasteriser works out every branch it has).
std::string skyFragmentSource(bool stars);
// A projector's spot: its texture's alpha, or a soft round one without.
std::string projectorFragmentSource(bool textured);
std::string overlayVertexSource();
// What an overlay quad shows: its colour, the colour through a glyph's
// coverage, or an image tinted by the colour. Each has a program of its own:
// the software rasteriser runs every branch of a shader, so one program
// for all three fetched two texels for each pixel of a plain panel.
enum class OverlayFill { Flat, Glyphs, Image };
std::string overlayFragmentSource(OverlayFill fill);

extern const char* const kSkyVertex;
extern const char* const kProjectorVertex;
extern const char* const kFullScreenVertex;
extern const char* const kCopyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace engine::detail
