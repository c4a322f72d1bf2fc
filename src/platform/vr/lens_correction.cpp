/*
 * Draws one eye's corrected image in a single pass: for each output pixel the shader works out
 * which source point to sample, per colour, and then lays the reticle on top. renderImage() packs
 * the profile and the reticle's state into the three vectors the shader declares, so both must
 * keep the same component order. The reticle is placed in output coordinates, so the lens scaling
 * does not change its size. Its ring fills clockwise from the top: a progress of 0.25 reaches the
 * right-hand side.
 */
#include "platform/vr/lens_correction.h"

#include "platform/vr/lens.h"

namespace vr {
namespace {

// Mirrors lens.cpp: q is relative to the lens centre, radius 1 at half the
// eye's height.
constexpr const char* kLensShader = R"(
uniform sampler2D _MainTex;
uniform vec4 uCentre;     // xy lens centre (0..1), z aspect, w 1/factor(fit²)
uniform vec4 uLens;       // k1, k2, chromatic aberration, reticle radius
uniform vec4 uReticle;    // shown, progress, on target
in vec2 vUv;
out vec4 fragColour;

float factor(float r2) { return 1.0 + uLens.x * r2 + uLens.y * r2 * r2; }

float channel(vec2 source, float scale, int index) {
    vec2 p = uCentre.xy + source * scale / vec2(2.0 * uCentre.z, 2.0);
    if (p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 0.0;
    return texture(_MainTex, p)[index];
}

void main() {
    vec2 q = (vUv - uCentre.xy) * vec2(2.0 * uCentre.z, 2.0);
    float r2 = dot(q, q);
    vec2 source = q * factor(r2) * uCentre.w;
    vec3 colour = vec3(channel(source, 1.0 - uLens.z, 0),
                       channel(source, 1.0, 1),
                       channel(source, 1.0 + uLens.z, 2));
    if (uReticle.x > 0.5) {
        float r = sqrt(r2) * 0.5;  // fractions of the eye's height
        float outer = uLens.w, inner = outer * 0.62;
        if (r <= outer && r >= inner) {
            float turn = fract(atan(q.x, q.y) / 6.2831853 + 1.0);
            bool filled = turn <= uReticle.y;
            vec3 ring = filled ? vec3(0.2, 0.85, 1.0)
                               : (uReticle.z > 0.5 ? vec3(1.0) : vec3(0.85));
            colour = mix(colour, ring, filled ? 1.0 : 0.8);
        } else if (r < outer * 0.22) {
            colour = vec3(1.0);
        }
    }
    fragColour = vec4(colour, 1.0);
}
)";

}  // namespace

void LensCorrection::renderImage(engine::PostContext& context, const engine::RenderTarget& source,
                                 const engine::RenderTarget& destination) {
    const glm::vec2 centre = lensCentre(profile, towardsNose);
    const float aspect = static_cast<float>(source.width) / static_cast<float>(source.height);
    engine::PostPass pass;
    pass.name = "lens correction";
    pass.fragmentSource = kLensShader;
    // factor(0) is 1, so the scale at radius 0 is exactly the 1 / factor(fit²) the shader
    // multiplies by.
    pass.vectors["uCentre"] = {centre.x, centre.y, aspect, radialScale(profile, 0.0f)};
    // An aberration of 0.01 samples red at 0.99 and blue at 1.01 of green's radius. A reticle
    // radius of 0.02 is 20 pixels in an eye 1000 high.
    pass.vectors["uLens"] = {profile.k1, profile.k2, profile.chromaticAberration,
                             profile.reticleRadius};
    // The flags travel as 1 or 0, and the shader tests them against 0.5.
    pass.vectors["uReticle"] = {reticleShown ? 1.0f : 0.0f, reticleProgress,
                                reticleOnTarget ? 1.0f : 0.0f, 0.0f};
    context.blit(source, destination, pass);
}

}  // namespace vr
