/*
 * Hands out one texel per distinct colour and builds meshes and materials that use them. A colour
 * goes through uvOf to become a coordinate, a Surface carries it, and put stamps it on every
 * vertex of a part.
 */
#include "content/palette_texture.h"

#include <algorithm>
#include <stdexcept>

namespace content {

Palette::Palette() : texture_(std::make_shared<engine::Texture2D>(kSize, 1)) {
    // Smoothing would blend neighbouring texels, which hold unrelated colours.
    texture_->setSmooth(false);
    texture_->setWrap(engine::TextureWrap::Clamp);
}

glm::vec2 Palette::uvOf(glm::vec4 colour) {
    auto found = std::find(colours_.begin(), colours_.end(), colour);
    // For a new colour the search ends at the list's end, so the index is also the next free
    // texel. Colours match only when all four floats are equal.
    const auto index = static_cast<int>(found - colours_.begin());
    if (found == colours_.end()) {
        if (index >= kSize)
            throw std::length_error("palette is full");
        colours_.push_back(colour);
        texture_->setPixel(index, 0, colour);
    }
    // Aims at the texel's middle: index 3 gives 3.5 / 64, about 0.055.
    return {(static_cast<float>(index) + 0.5f) / kSize, 0.5f};
}

std::shared_ptr<engine::Material> paletteMaterial(const char* name, engine::ShaderKind kind,
                                                  const Palette& palette, float shininess) {
    auto material = std::make_shared<engine::Material>(kind, glm::vec4(1.0f));
    material->setName(name);
    material->setTexture("_MainTex", palette.texture());
    if (shininess > 0.0f) {
        material->setFloat("_Shininess", shininess);
        material->setColour("_SpecColor", glm::vec4(0.3f, 0.3f, 0.3f, 1.0f));
    }
    return material;
}

void put(engine::MeshBuilder& builder, const engine::Mesh& mesh, const glm::mat4& placed,
         const Surface& surface) {
    if (!surface.paletteUv) {
        builder.add(mesh, placed, surface.material);
        return;
    }
    // Works on a copy, as the source mesh may be used again in another colour. Its own texture
    // coordinates are dropped.
    engine::Mesh coloured(mesh.name());
    coloured.setData(mesh.positions(), mesh.normals(),
                     std::vector<glm::vec2>(mesh.vertexCount(), *surface.paletteUv),
                     mesh.indices());
    builder.add(coloured, placed, surface.material);
}

}  // namespace content
