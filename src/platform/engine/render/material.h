#pragma once
// How a surface is drawn: the shader kind and its properties. Materials are
// shared between renderers (MeshRenderer::sharedMaterial) unless a renderer
// asks for its own copy (MeshRenderer::material).
//
// Properties the shaders read:
//   "_Color" (main colour), "_EmissionColor", "_MainTex" (+ its scale and
//   offset), "_SpecColor", "_Shininess"; Paint adds "_Cube" (falls back to
//   the scene's reflection cube) and "_ReflectColor"; CarPaint reads those
//   and "_Flake" (0..1, how much the metal flakes sparkle) and "_FlakeScale"
//   (flakes a unit of the mesh's own space); projectors read "_ShadowTex".
//   Any other property is kept for game code.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/render/texture.h"

namespace engine {

enum class ShaderKind {
    Lit,          // per-pixel and per-vertex lights, emission, fog
    Paint,        // Lit plus an environment reflection term
    Unlit,        // colour and texture only, fog
    Transparent,  // Lit, alpha blended, drawn after opaque surfaces back to front
    Additive,     // unlit glow added to what is behind (lamps, flares, particles)
    // Metallic car paint under a clear coat: a base lit with a broad sheen
    // of its own colour, flakes that catch the lights, and over it a glossy
    // coat that mirrors the sky by the view's angle and holds sharp
    // highlights of the lights.
    CarPaint,
};

const char* shaderKindName(ShaderKind kind);

class Material {
  public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, glm::vec4 colour = glm::vec4(1.0f));
    // A copy is a new material (own identity) with the same properties.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    ShaderKind shader() const { return shader_; }
    void setShader(ShaderKind kind) { shader_ = kind; }

    // "_Color" and "_EmissionColor".
    glm::vec4 colour() const { return getColour("_Color"); }
    void setColour(glm::vec4 c) { setColour("_Color", c); }
    glm::vec4 emission() const { return getColour("_EmissionColor"); }
    void setEmission(glm::vec4 c) { setColour("_EmissionColor", c); }

    // Unset colours read as black with alpha 0 (except "_Color": white),
    // unset floats as 0, unset textures as null.
    bool hasColour(const std::string& name) const { return colours_.count(name) != 0; }
    glm::vec4 getColour(const std::string& name) const;
    void setColour(const std::string& name, glm::vec4 value) { colours_[name] = value; }
    bool hasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    float getFloat(const std::string& name) const;
    void setFloat(const std::string& name, float value) { floats_[name] = value; }

    std::shared_ptr<Texture2D> getTexture(const std::string& name) const;
    void setTexture(const std::string& name, std::shared_ptr<Texture2D> texture);
    glm::vec2 textureScale(const std::string& name) const;
    void setTextureScale(const std::string& name, glm::vec2 scale);
    glm::vec2 textureOffset(const std::string& name) const;
    void setTextureOffset(const std::string& name, glm::vec2 offset);
    std::shared_ptr<Cubemap> getCubemap(const std::string& name) const;
    void setCubemap(const std::string& name, std::shared_ptr<Cubemap> cube);

    // Draw order among materials; transparent and additive ones draw after
    // opaque ones regardless.
    int renderQueue() const { return renderQueue_; }
    void setRenderQueue(int queue) { renderQueue_ = queue; }
    bool isBlended() const {
        return shader_ == ShaderKind::Transparent || shader_ == ShaderKind::Additive;
    }

    // Unique per material object, for sorting draws.
    std::uint64_t id() const { return id_; }

  private:
    std::string name_;
    ShaderKind shader_;
    int renderQueue_ = 2000;
    std::map<std::string, glm::vec4> colours_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::map<std::string, glm::vec4> textureScaleOffset_;  // xy scale, zw offset
    std::map<std::string, std::shared_ptr<Cubemap>> cubes_;
    std::uint64_t id_;
};

}  // namespace engine
