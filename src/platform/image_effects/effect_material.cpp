/*
 * Stores shader inputs in one map per type and bundles them with the shader's settings into the
 * pass the renderer draws. Setters overwrite by name; the getters look up without adding an entry,
 * so asking for an unset value never sends it to the shader.
 */
#include "platform/image_effects/effect_material.h"

#include <stdexcept>

namespace image_effects {

Material::Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {
    // Tests the member because the parameter has been moved from. The other methods dereference
    // the shader unchecked and rely on this.
    if (!shader_)
        throw std::invalid_argument("a screen-effect material needs a shader");
}

float Material::getFloat(const std::string& name) const {
    const auto found = floats_.find(name);
    return found == floats_.end() ? 0.0f : found->second;
}

engine::Vec4 Material::getVector(const std::string& name) const {
    const auto found = vectors_.find(name);
    return found == vectors_.end() ? engine::Vec4(0.0f) : found->second;
}

RenderTexture Material::getTexture(const std::string& name) const {
    const auto found = textures_.find(name);
    return found == textures_.end() ? RenderTexture{} : found->second;
}

engine::PostPass Material::pass() const {
    engine::PostPass pass;
    pass.name = shader_->name;
    pass.fragmentSource = shader_->fragmentSource;
    pass.blend = shader_->blend;
    pass.sourceAtPixel = shader_->sourceAtPixel;
    pass.floats = floats_;
    pass.vectors = vectors_;
    pass.images = textures_;
    return pass;
}

}  // namespace image_effects
