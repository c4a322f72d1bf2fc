#include "content/sun_shaft_programs.h"

#include "effects/screen/sun_shafts.h"

namespace content {

namespace {

using image_effects::Shader;

// The small buffer straight from the frame and its depth: how much each
// place gives to the shafts, from four taps a full-size texel either side.
// Bright sky gives most; what is not sky gives `noSkyBoxMask` of its share.
const char* const kClear = R"(in vec2 vUv;
out vec4 fragColour;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _CameraDepthTexture;
uniform float noSkyBoxMask;
uniform float dontUseSkyboxBrightness;
void main() {
    vec2 d = _MainTex_TexelSize.xy;
    vec3 colour = vec3(0.0);
    float sky = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 uv = vUv + d * vec2(i % 2 == 0 ? -1.0 : 1.0, i < 2 ? -1.0 : 1.0);
        colour += texture(_MainTex, uv).rgb;
        sky += step(0.99999, texture(_CameraDepthTexture, uv).r);
    }
    colour *= 0.25;
    sky *= 0.25;
    float brightness = mix(smoothstep(0.55, 1.0, dot(colour, vec3(0.3, 0.59, 0.11))), 1.0,
                           dontUseSkyboxBrightness);
    fragColour = vec4(vec3(brightness * mix(noSkyBoxMask * 0.2, 1.0, sky)), 1.0);
}
)";

// The sky mask by comparison: alpha 1 where the frame still shows the bare sky.
const char* const kCompare = R"(in vec2 vUv;
out vec4 fragColour;
uniform sampler2D _MainTex;
uniform sampler2D _Skybox;
void main() {
    vec3 frame = texture(_MainTex, vUv).rgb;
    vec3 sky = texture(_Skybox, vUv).rgb;
    float difference = dot(abs(frame - sky), vec3(1.0));
    fragColour = vec4(frame, 1.0 - smoothstep(0.0, 0.05, difference));
}
)";

// Into the small buffer: how much each place gives to the shafts. Bright sky
// gives most; what is not sky gives `noSkyBoxMask` of its share.
const char* const kEncode = R"(in vec2 vUv;
out vec4 fragColour;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float noSkyBoxMask;
uniform float dontUseSkyboxBrightness;
void main() {
    vec2 d = _MainTex_TexelSize.xy;
    vec4 m = 0.25 * (texture(_MainTex, vUv + vec2(-d.x, -d.y)) + texture(_MainTex, vUv + vec2(d.x, -d.y)) +
                     texture(_MainTex, vUv + vec2(-d.x, d.y)) + texture(_MainTex, vUv + vec2(d.x, d.y)));
    float brightness = mix(smoothstep(0.55, 1.0, dot(m.rgb, vec3(0.3, 0.59, 0.11))), 1.0,
                           dontUseSkyboxBrightness);
    float share = brightness * mix(noSkyBoxMask * 0.2, 1.0, m.a);
    fragColour = vec4(vec3(share), 1.0);
}
)";

// Smears the mask towards the sun; fades past `maxRadius` from it.
const char* const kRadialBlur = R"(in vec2 vUv;
out vec4 fragColour;
uniform sampler2D _MainTex;
uniform vec4 blurRadius4;
uniform vec4 sunPosition;
void main() {
    vec2 towardsSun = (sunPosition.xy - vUv) * blurRadius4.xy;
    vec2 uv = vUv;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 6; ++i) {
        sum += texture(_MainTex, uv).rgb;
        uv += towardsSun;
    }
    float reach = clamp(1.0 - length(sunPosition.xy - vUv) / max(sunPosition.w, 1e-3), 0.0, 1.0);
    fragColour = vec4(sum / 6.0 * sqrt(reach), 1.0);
}
)";

// The frame with the shafts screened over it, so that they brighten
// without burning out.
const char* const kShafts = R"(in vec2 vUv;
out vec4 fragColour;
uniform sampler2D _MainTex;
uniform sampler2D _Shafts;
uniform float sunShaftIntensity;
uniform vec4 sunColor;
void main() {
    vec3 frame = texture(_MainTex, vUv).rgb;
    float shaft = texture(_Shafts, vUv).r * sunShaftIntensity;
    vec3 light = clamp(sunColor.rgb * sunColor.a * shaft, 0.0, 1.0);
    fragColour = vec4(light + frame * (1.0 - light), 1.0);
}
)";

const char* const kSimpleClear = R"(out vec4 fragColour;
void main() { fragColour = vec4(0.0); }
)";

std::shared_ptr<const Shader> program(const char* name, const char* source,
                                      bool sourceAtPixel = false) {
    return std::make_shared<const Shader>(
        Shader{name, source, image_effects::Blend::Replace, sourceAtPixel});
}

}  // namespace

void assignSunShaftPrograms(effects::SunShafts& shafts) {
    static const auto clear = program("sun shafts/clear", kClear);
    static const auto encode = program("sun shafts/encode", kEncode);
    static const auto blur = program("sun shafts/radial blur", kRadialBlur);
    static const auto blend = program("sun shafts/shafts", kShafts, true);
    static const auto simpleClear = program("sun shafts/simple clear", kSimpleClear);
    static const auto compare = program("sun shafts/compare", kCompare, true);
    shafts.clearShader = clear;
    shafts.depthDecodeShader = encode;
    shafts.depthBlurShader = blur;
    shafts.sunShaftsShader = blend;
    shafts.simpleClearShader = simpleClear;
    shafts.compShader = compare;
}

}  // namespace content
