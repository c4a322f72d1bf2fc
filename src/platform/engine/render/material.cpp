/*
 * Stores a material as maps from property name to value, one map for each kind of value, beside
 * its shader kind, draw queue and identity. Setters create or overwrite entries, while getters
 * look names up without inserting and fall back to a default, so reading never changes a material.
 * Texture scale and offset share one four-part entry, which either setter may create first. Both
 * constructors draw a new id from the same counter.
 */
#include "platform/engine/render/material.h"

#include <atomic>

namespace engine {
namespace {

// The atomic increment gives materials made on different threads distinct ids; the first is 1, so
// 0 is never handed out in practice.
std::uint64_t nextMaterialId() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

const glm::vec4 kNoScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

}  // namespace

const char* shaderKindName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit:
            return "lit";
        case ShaderKind::Paint:
            return "paint";
        case ShaderKind::Unlit:
            return "unlit";
        case ShaderKind::Transparent:
            return "transparent";
        case ShaderKind::Additive:
            return "additive";
        case ShaderKind::CarPaint:
            return "car paint";
    }
    return "unknown";
}

// The queue is picked from the starting kind only: 3000 for a blended one, otherwise the default
// 2000. A later setShader leaves it as it was.
Material::Material(ShaderKind kind, glm::vec4 colour) : shader_(kind), id_(nextMaterialId()) {
    setColour(colour);
    if (isBlended())
        renderQueue_ = 3000;
}

// Textures and cubemaps are copied as shared pointers, so both materials refer to the same images;
// only the maps that hold them are separate.
Material::Material(const Material& other)
    : name_(other.name_),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      colours_(other.colours_),
      floats_(other.floats_),
      textures_(other.textures_),
      textureScaleOffset_(other.textureScaleOffset_),
      cubes_(other.cubes_),
      id_(nextMaterialId()) {}

glm::vec4 Material::getColour(const std::string& name) const {
    auto it = colours_.find(name);
    if (it != colours_.end())
        return it->second;
    return name == "_Color" ? glm::vec4(1.0f) : glm::vec4(0.0f);
}

float Material::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture2D> Material::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::setTexture(const std::string& name, std::shared_ptr<Texture2D> texture) {
    textures_[name] = std::move(texture);
}

glm::vec2 Material::textureScale(const std::string& name) const {
    auto it = textureScaleOffset_.find(name);
    return glm::vec2(it == textureScaleOffset_.end() ? kNoScaleOffset : it->second);
}

// try_emplace inserts the neutral value only when the name is new, so an offset set earlier
// survives. Setting scale (2, 2) on a fresh name stores (2, 2, 0, 0).
void Material::setTextureScale(const std::string& name, glm::vec2 scale) {
    auto [it, added] = textureScaleOffset_.try_emplace(name, kNoScaleOffset);
    it->second.x = scale.x;
    it->second.y = scale.y;
}

glm::vec2 Material::textureOffset(const std::string& name) const {
    auto it = textureScaleOffset_.find(name);
    const glm::vec4 so = it == textureScaleOffset_.end() ? kNoScaleOffset : it->second;
    return {so.z, so.w};
}

void Material::setTextureOffset(const std::string& name, glm::vec2 offset) {
    auto [it, added] = textureScaleOffset_.try_emplace(name, kNoScaleOffset);
    it->second.z = offset.x;
    it->second.w = offset.y;
}

std::shared_ptr<Cubemap> Material::getCubemap(const std::string& name) const {
    auto it = cubes_.find(name);
    return it == cubes_.end() ? nullptr : it->second;
}

void Material::setCubemap(const std::string& name, std::shared_ptr<Cubemap> cube) {
    cubes_[name] = std::move(cube);
}

}  // namespace engine
