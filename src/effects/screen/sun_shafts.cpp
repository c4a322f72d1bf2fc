/*
 * Draws the shafts in three stages: a reduced sky mask, a radial blur about the sun's viewport
 * position, and a final pass that combines the blurred mask with the frame. The materials are made
 * at start and checked again at each draw, and a shader that fails its check disables the
 * component. The sun's viewport position serves both the idle test and the drawing.
 */
#include "effects/screen/sun_shafts.h"

#include <algorithm>

#include "platform/engine/render.h"

namespace effects {

using image_effects::HideFlags;
using image_effects::Material;
using image_effects::RenderTexture;

int SunShafts::divisorOf(SunShaftsResolution resolution) {
    switch (resolution) {
        case SunShaftsResolution::High:
            return 1;
        case SunShaftsResolution::Normal:
            return 2;
        default:
            return 4;
    }
}

SunShafts::SunShafts() {
    supportHDRTextures = true;
    isSupported = true;
}

void SunShafts::onEnable() {
    if (!CheckSupport()) {
        setEnabled(false);
        return;
    }
    if (useDepthTexture) {
        // The mask pass in OnRenderImage2 samples the depth texture, so the camera has to be told
        // to produce one.
        if (engine::Camera* own = camera())
            own->setDepthTexture(true);
    }
}

void SunShafts::start() {
    CreateMaterials();
}

void SunShafts::CreateMaterials() {
    const std::pair<const ShaderRef*, MaterialRef*> pairs[] = {
        {&clearShader, &clearMaterial_},
        {&sunShaftsShader, &sunShaftsMaterial_},
        {&depthDecodeShader, &encodeDepthRGBA8Material_},
        {&depthBlurShader, &radialDepthBlurMaterial_},
        {&simpleClearShader, &simpleClearMaterial_},
        {&compShader, &compMaterial_},
    };
    for (const auto& [shader, material] : pairs) {
        // Materials already made are kept, which makes repeated calls cheap; after a failed shader
        // the remaining ones stay empty.
        if (*material)
            continue;
        if (!CheckShader(shader->get())) {
            setEnabled(false);
            return;
        }
        *material = std::make_shared<Material>(*shader);
        (*material)->hideFlags = HideFlags::HideAndDontSave;
    }
}

engine::Vec3 SunShafts::sunViewportPosition() const {
    const engine::Camera* own = camera();
    if (!sunTransform || !own)
        return {0.5f, 0.5f, 0.0f};
    return own->worldToViewportPoint(sunTransform->position());
}

bool SunShafts::idleThisFrame() const {
    // Alpha and intensity scale the colour, and the brightest channel decides: the defaults give 1
    // * 1 * 1.25 = 1.25, while an alpha of 0 makes the effect idle.
    const engine::Vec3 light = engine::Vec3(sunColor) * sunColor.a * sunShaftIntensity;
    return sunViewportPosition().z < 0.0f || std::max({light.x, light.y, light.z}) <= 0.0f;
}

void SunShafts::OnRenderImage2(image_effects::ImageGraphics& graphics, const RenderTexture& source,
                               const RenderTexture& destination) {
    CreateMaterials();
    // Past this check all six materials exist, so the code below uses them without testing.
    if (!enabled()) {
        graphics.copy(source, destination);  // a shader this device cannot run
        return;
    }
    // A 1920 x 1080 frame at Low is divided by 4, giving 480 x 270 buffers.
    const int d = divisorOf(resolution);
    const int w = source.width / d;
    const int h = source.height / d;
    const RenderTexture a = graphics.getTemporary(w, h);
    const RenderTexture b = graphics.getTemporary(w, h);

    const float noSkyBoxMask = 1.0f - useSkyBoxAlpha;
    if (useDepthTexture) {
        clearMaterial_->setTexture("_CameraDepthTexture", graphics.depthTexture());
        clearMaterial_->setFloat("noSkyBoxMask", noSkyBoxMask);
        clearMaterial_->setFloat("dontUseSkyboxBrightness", 0.0f);
        graphics.blit(source, b, *clearMaterial_);
    } else {
        // Without depth, the sky and the comparison are drawn at full frame size; only the
        // encoding pass reduces the mask into b.
        const RenderTexture sky = graphics.getTemporary(source.width, source.height);
        const RenderTexture mask = graphics.getTemporary(source.width, source.height);
        graphics.clearWithSkybox(sky);
        compMaterial_->setTexture("_Skybox", sky);
        graphics.blit(source, mask, *compMaterial_);
        encodeDepthRGBA8Material_->setFloat("noSkyBoxMask", noSkyBoxMask);
        encodeDepthRGBA8Material_->setFloat("dontUseSkyboxBrightness", 0.0f);
        graphics.blit(mask, b, *encodeDepthRGBA8Material_);
        graphics.releaseTemporary(mask);
        graphics.releaseTemporary(sky);
    }

    const engine::Vec3 v = sunViewportPosition();
    radialDepthBlurMaterial_->setVector("blurRadius4",
                                        engine::Vec4(1.0f, 1.0f, 0.0f, 0.0f) * sunShaftBlurRadius);
    radialDepthBlurMaterial_->setVector("sunPosition", {v.x, v.y, v.z, maxRadius});

    if (radialBlurIterations < 1)
        radialBlurIterations = 1;
    // Each round goes from b to a and back, so the result is in b whatever the count; 2 rounds
    // make 4 passes.
    for (int i = 0; i < radialBlurIterations; ++i) {
        graphics.blit(b, a, *radialDepthBlurMaterial_);
        graphics.blit(a, b, *radialDepthBlurMaterial_);
    }

    sunShaftsMaterial_->setTexture("_Shafts", b);
    sunShaftsMaterial_->setFloat("sunShaftIntensity", sunShaftIntensity);
    sunShaftsMaterial_->setVector("sunColor", v.z < 0.0f ? engine::Vec4(0.0f) : sunColor);
    graphics.blit(source, destination, *sunShaftsMaterial_);

    // The final pass samples b, so the buffers are given back only after it.
    graphics.releaseTemporary(b);
    graphics.releaseTemporary(a);
}

}  // namespace effects
