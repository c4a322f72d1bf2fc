#pragma once
// Material helpers shared by the content builders: one place that says how
// paint, glass, trim and glowing lenses are made, so every model looks alike.

#include <memory>

#include <glm/vec4.hpp>

#include "platform/engine/render.h"

namespace content {

std::shared_ptr<engine::Material> litMaterial(const char* name, glm::vec4 colour,
                                              float shininess = 0.0f);
// Metallic car paint under a clear coat that mirrors the sky.
std::shared_ptr<engine::Material> paintMaterial(const char* name, glm::vec4 colour);
// Dark tinted windows with a sky reflection.
std::shared_ptr<engine::Material> glassMaterial();
// A lens that glows by itself (lamps, beacons).
std::shared_ptr<engine::Material> glowMaterial(const char* name, glm::vec4 colour);
// Light that adds to what is behind it (sparks, flames).
std::shared_ptr<engine::Material> additiveMaterial(const char* name, glm::vec4 colour);

}  // namespace content
