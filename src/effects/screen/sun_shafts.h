#pragma once
// Light shafts from the sun on a camera: a mask of the sky (from the depth of
// the frame, or by comparing the frame with the bare sky) goes into a small
// image, is blurred towards the sun's place on screen in ping-pong rounds and
// is screened over the frame in the sun's colour on the way into the next
// image. The effect is idle (skipped) while the sun is behind the camera or
// the shafts have no strength.

#include <memory>

#include "platform/engine.h"
#include "platform/image_effects.h"

namespace effects {

class SunShafts : public engine::Behaviour<SunShafts, image_effects::PostEffectsBase> {
  public:
    enum class SunShaftsResolution : int { Low = 0, Normal = 1, High = 2 };
    using ShaderRef = std::shared_ptr<const image_effects::Shader>;
    using MaterialRef = std::shared_ptr<image_effects::Material>;

    // The buffer divisor of a resolution: High 1, Normal 2, anything else 4.
    static int divisorOf(SunShaftsResolution resolution);

    ShaderRef clearShader;        // the small buffer from the frame and its depth
    ShaderRef depthDecodeShader;  // the compared mask into the small buffer
    ShaderRef depthBlurShader;    // the radial blur towards the sun
    ShaderRef sunShaftsShader;    // the shafts over the frame
    ShaderRef simpleClearShader;
    ShaderRef compShader;  // the sky mask by comparison with the bare sky

    SunShaftsResolution resolution = SunShaftsResolution::Low;
    engine::Ref<engine::Transform> sunTransform;  // empty: the screen centre
    int radialBlurIterations = 2;
    engine::Vec4 sunColor{1.0f, 1.0f, 1.0f, 1.0f};
    float sunShaftBlurRadius = 0.0164f;
    float sunShaftIntensity = 1.25f;
    float useSkyBoxAlpha = 0.75f;
    float maxRadius = 1.25f;
    bool useDepthTexture = true;

    SunShafts();

    void onEnable() override;
    void start() override;

    void CreateMaterials();
    void OnRenderImage2(image_effects::ImageGraphics& graphics,
                        const image_effects::RenderTexture& source,
                        const image_effects::RenderTexture& destination);
    bool idleThisFrame() const override;
    bool drawsIntoWindow() const override { return true; }

    // The materials, empty until made.
    const MaterialRef& clearMaterial() const { return clearMaterial_; }
    const MaterialRef& encodeDepthMaterial() const { return encodeDepthRGBA8Material_; }
    const MaterialRef& radialDepthBlurMaterial() const { return radialDepthBlurMaterial_; }
    const MaterialRef& sunShaftsMaterial() const { return sunShaftsMaterial_; }
    const MaterialRef& simpleClearMaterial() const { return simpleClearMaterial_; }
    const MaterialRef& compMaterial() const { return compMaterial_; }

  protected:
    void processImage(image_effects::ImageGraphics& graphics,
                      const image_effects::RenderTexture& source,
                      const image_effects::RenderTexture& destination) override {
        OnRenderImage2(graphics, source, destination);
    }

  private:
    // The sun in the camera's viewport: x, y 0..1, z its distance in front.
    engine::Vec3 sunViewportPosition() const;

    MaterialRef clearMaterial_;
    MaterialRef encodeDepthRGBA8Material_;
    MaterialRef radialDepthBlurMaterial_;
    MaterialRef sunShaftsMaterial_;
    MaterialRef simpleClearMaterial_;
    MaterialRef compMaterial_;
};

}  // namespace effects
