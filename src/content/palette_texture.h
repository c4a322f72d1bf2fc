#pragma once
// Many colours in one material: each colour is one texel of a small texture,
// and a part takes its colour by having all its texture coordinates on that
// texel. Whole road pieces and traffic cars then draw in one call per shader
// instead of one per colour.

#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/render.h"

namespace content {

class Palette {
  public:
    static constexpr int kSize = 64;

    Palette();
    // The texture coordinates of the colour's texel (added when new). Throws
    // std::length_error once the palette is full.
    glm::vec2 uvOf(glm::vec4 colour);
    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }

  private:
    std::shared_ptr<engine::Texture2D> texture_;
    std::vector<glm::vec4> colours_;
};

// Where a part of a model gets its look: a material, and for palette
// materials the texel of its colour.
struct Surface {
    Surface() = default;
    Surface(std::shared_ptr<engine::Material> m, std::optional<glm::vec2> uv = std::nullopt)
        : material(std::move(m)), paletteUv(uv) {}

    std::shared_ptr<engine::Material> material;
    std::optional<glm::vec2> paletteUv;
};

// A material of one shader kind drawing the palette's colours.
std::shared_ptr<engine::Material> paletteMaterial(const char* name, engine::ShaderKind kind,
                                                  const Palette& palette, float shininess = 0.0f);

// Adds the mesh to the builder with the surface's look.
void put(engine::MeshBuilder& builder, const engine::Mesh& mesh, const glm::mat4& placed,
         const Surface& surface);

}  // namespace content
