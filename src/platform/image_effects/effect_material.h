#pragma once
// Shaders and materials of screen effects. A Shader is one full-screen GLSL
// 330 fragment program without a #version line (`in vec2 vUv; out vec4
// fragColour;`, the source image as sampler2D `_MainTex` with its size in
// `_MainTex_TexelSize`) with the way its output meets the target. A Material made from it holds the
// values the program reads, by name.

#include <map>
#include <memory>
#include <string>

#include "platform/engine/render/post_effect.h"

namespace image_effects {

// A frame-sized or smaller image a screen effect reads and draws into.
using RenderTexture = engine::RenderTarget;
using Blend = engine::PostBlend;

struct Shader {
    std::string name;
    std::string fragmentSource;
    Blend blend = Blend::Replace;
    // It reads _MainTex only at vUv (see engine::PostPass::sourceAtPixel).
    bool sourceAtPixel = false;
};

// Materials made at run time by an effect: not shown in any object list,
// never saved, kept while their effect lives.
enum class HideFlags { None, HideAndDontSave };

class Material {
  public:
    explicit Material(std::shared_ptr<const Shader> shader);

    const Shader& shader() const { return *shader_; }
    HideFlags hideFlags = HideFlags::None;

    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    void setVector(const std::string& name, engine::Vec4 value) { vectors_[name] = value; }
    void setTexture(const std::string& name, const RenderTexture& texture) {
        textures_[name] = texture;
    }
    // Unset values read as 0, unset textures as empty.
    float getFloat(const std::string& name) const;
    engine::Vec4 getVector(const std::string& name) const;
    RenderTexture getTexture(const std::string& name) const;

    // The full-screen pass that draws through this material.
    engine::PostPass pass() const;

  private:
    std::shared_ptr<const Shader> shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, engine::Vec4> vectors_;
    std::map<std::string, RenderTexture> textures_;
};

}  // namespace image_effects
