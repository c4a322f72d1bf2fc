#pragma once
// Internal to the renderer: the GLSL of the built-in programs.

#include <string>

#include "platform/engine/render/material.h"
#include "platform/engine/render/quality_settings.h"

namespace engine::detail {

constexpr int kMaxFrameLights = 16;
constexpr int kMaxVertexLights = 4;
// Layout of the per-draw uniform block uDraw (vec4s).
constexpr int kDrawPixelLightsAt = 9;
constexpr int kDrawVertexLightsAt = kDrawPixelLightsAt + 3 * QualitySettings::kMaxPixelLights;
constexpr int kDrawVectors = kDrawVertexLightsAt + 3 * kMaxVertexLights;

// The forward program of one shader kind (vertex, fragment).
std::string forwardVertexSource(ShaderKind kind);
std::string forwardFragmentSource(ShaderKind kind);

extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
extern const char* const kProjectorVertex;
extern const char* const kProjectorFragment;
extern const char* const kFullScreenVertex;
extern const char* const kCopyFragment;

}  // namespace engine::detail
