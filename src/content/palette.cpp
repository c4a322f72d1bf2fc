/*
 * Builds materials by choosing a shader kind and setting its properties by name. Each call returns
 * a new material, so parts that are to share one must be given the same pointer.
 */
#include "content/palette.h"

namespace content {

std::shared_ptr<engine::Material> litMaterial(const char* name, glm::vec4 colour, float shininess) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, colour);
    material->setName(name);
    // At zero or below, neither gloss property is written and the shader's own defaults stay.
    if (shininess > 0.0f) {
        material->setFloat("_Shininess", shininess);
        material->setColour("_SpecColor", glm::vec4(0.35f, 0.35f, 0.35f, 1.0f));
    }
    return material;
}

std::shared_ptr<engine::Material> paintMaterial(const char* name, glm::vec4 colour) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::CarPaint, colour);
    material->setName(name);
    material->setColour("_ReflectColor", glm::vec4(1.0f));
    material->setFloat("_Flake", 0.8f);
    // Flakes of about a centimetre: they still glint from the showroom's
    // and the chase camera's distance.
    material->setFloat("_FlakeScale", 110.0f);
    return material;
}

// The colour's alpha is 1: the windows look tinted because they are nearly black and reflect a
// bluish grey, not because the cabin shows through.
std::shared_ptr<engine::Material> glassMaterial() {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Paint,
                                                       glm::vec4(0.06f, 0.08f, 0.11f, 1.0f));
    material->setName("Glass");
    material->setColour("_ReflectColor", glm::vec4(0.5f, 0.55f, 0.6f, 1.0f));
    material->setFloat("_Shininess", 80.0f);
    return material;
}

// Unlit, so the colour looks the same in shade and at night.
std::shared_ptr<engine::Material> glowMaterial(const char* name, glm::vec4 colour) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, colour);
    material->setName(name);
    return material;
}

// Black adds nothing, so darker colours give a fainter glow.
std::shared_ptr<engine::Material> additiveMaterial(const char* name, glm::vec4 colour) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Additive, colour);
    material->setName(name);
    return material;
}

}  // namespace content
