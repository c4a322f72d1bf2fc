/*
 * Draws bloom in three steps: a bright pass shrinks the frame into a small image, blur rounds
 * bounce it between two such images, and a composite adds the result over the untouched frame. The
 * three materials are made on the first frame drawn and reused, with their values set again every
 * frame. Both small images are borrowed and given back within one call.
 */
#include "platform/image_effects/bloom.h"

#include <algorithm>

namespace image_effects {

namespace {

const char* const kBrightPass = R"(in vec2 vUv;
out vec4 fragColour;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float threshold;
uniform float softKnee;
void main() {
    // Four bilinear taps average a 4 x 4 block of the frame.
    vec2 d = _MainTex_TexelSize.xy;
    vec3 c = texture(_MainTex, vUv + vec2(-d.x, -d.y)).rgb + texture(_MainTex, vUv + vec2(d.x, -d.y)).rgb +
             texture(_MainTex, vUv + vec2(-d.x, d.y)).rgb + texture(_MainTex, vUv + vec2(d.x, d.y)).rgb;
    c *= 0.25;
    float brightness = max(c.r, max(c.g, c.b));
    float knee = max(softKnee, 1e-4);
    fragColour = vec4(c * smoothstep(threshold - knee, threshold + knee, brightness), 1.0);
}
)";

// A 9-tap Gaussian in five bilinear taps along `direction` (texels).
const char* const kBlur = R"(in vec2 vUv;
out vec4 fragColour;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 direction;
void main() {
    vec2 step = direction.xy * _MainTex_TexelSize.xy;
    vec3 c = texture(_MainTex, vUv).rgb * 0.2270270;
    c += (texture(_MainTex, vUv + step * 1.3846154).rgb + texture(_MainTex, vUv - step * 1.3846154).rgb) * 0.3162162;
    c += (texture(_MainTex, vUv + step * 3.2307692).rgb + texture(_MainTex, vUv - step * 3.2307692).rgb) * 0.0702703;
    fragColour = vec4(c, 1.0);
}
)";

const char* const kComposite = R"(in vec2 vUv;
out vec4 fragColour;
uniform sampler2D _MainTex;
uniform sampler2D _Bloom;
uniform float intensity;
void main() {
    vec3 frame = texture(_MainTex, vUv).rgb;
    fragColour = vec4(frame + texture(_Bloom, vUv).rgb * intensity, 1.0);
}
)";

std::shared_ptr<Material> madeFrom(const char* name, const char* source,
                                   bool sourceAtPixel = false) {
    // Materials made here replace what the target held, so the shaders write alpha 1 and need no
    // blending.
    auto material = std::make_shared<Material>(
        std::make_shared<Shader>(Shader{name, source, Blend::Replace, sourceAtPixel}));
    material->hideFlags = HideFlags::HideAndDontSave;
    return material;
}

}  // namespace

Bloom::Bloom() {
    supportHDRTextures = true;
    isSupported = true;
}

// The clamp rules out division by zero and the outer max an empty image: 1920 at 4 gives 480,
// while 3 at 8 would give 0 and becomes 1.
int Bloom::reducedSize(int frameSize, int downsample) {
    return std::max(1, frameSize / std::clamp(downsample, 1, 8));
}

void Bloom::onEnable() {
    if (!CheckSupport())
        setEnabled(false);
}

void Bloom::createMaterials() {
    // All three are made together, so the first one stands for the set.
    if (brightPass_)
        return;
    brightPass_ = madeFrom("bloom/bright", kBrightPass);
    blur_ = madeFrom("bloom/blur", kBlur);
    composite_ = madeFrom("bloom/composite", kComposite, true);
}

void Bloom::processImage(ImageGraphics& graphics, const RenderTexture& source,
                         const RenderTexture& destination) {
    createMaterials();
    const int w = reducedSize(source.width, downsample);
    const int h = reducedSize(source.height, downsample);
    const RenderTexture a = graphics.getTemporary(w, h);
    const RenderTexture b = graphics.getTemporary(w, h);
    brightPass_->setFloat("threshold", threshold);
    brightPass_->setFloat("softKnee", softKnee);
    graphics.blit(source, a, *brightPass_);
    // Every round ends with its result back in `a`, which is why the composite can read `a`
    // whatever the count. A count of 0 or less still blurs once. With blurSpread 1 the spreads are
    // 1.0, 1.5, 2.0 and so on.
    for (int i = 0; i < std::max(1, blurIterations); ++i) {
        // Each round reaches a little further than the one before.
        const float spread = blurSpread * (1.0f + 0.5f * static_cast<float>(i));
        blur_->setVector("direction", {spread, 0.0f, 0.0f, 0.0f});
        graphics.blit(a, b, *blur_);
        blur_->setVector("direction", {0.0f, spread, 0.0f, 0.0f});
        graphics.blit(b, a, *blur_);
    }
    composite_->setTexture("_Bloom", a);
    composite_->setFloat("intensity", intensity);
    // It reads the original source again, so the frame itself keeps full sharpness and just the
    // glow comes from the small image. Both temporaries stay borrowed until this draw has been
    // issued.
    graphics.blit(source, destination, *composite_);
    graphics.releaseTemporary(b);
    graphics.releaseTemporary(a);
}

}  // namespace image_effects
