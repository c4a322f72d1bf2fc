/*
 * Supplies the GLSL text of the renderer's programs. The forward shaders are one pair of bodies
 * cut to size by #defines: header() turns a ForwardFeatures into those lines, and key() packs the
 * same choices into a number that tells the variants apart. The smaller programs are fixed strings
 * or are put together from a shared quad stage. None of the texts has a #version line, which GLSL
 * wants first, so whoever compiles them must put one in front.
 */
#include "platform/engine/render/detail/shader_sources.h"

#include "platform/engine/render/detail/instance_stream.h"
#include "platform/engine/render/quality_settings.h"

namespace engine::detail {
namespace {

std::string define(const char* name, int value) {
    return std::string("#define ") + name + " " + std::to_string(value) + "\n";
}

// Both stages of a program must get the header of the same features, because it decides which `in`
// and `out` variables exist, and a mismatch would fail to link. A feature that changes this text
// has to be part of key() too, or two different programs would share one key.
std::string header(const ForwardFeatures& f) {
    std::string h;
    // Slots and attribute locations come from the constants the C++ side uses, so the shader
    // cannot drift away from the code that fills them.
    h += define("PIXEL_LIGHTS_AT", kDrawPixelLightsAt);
    h += define("VERTEX_LIGHTS_AT", kDrawVertexLightsAt);
    h += define("DRAW_VECTORS", kDrawVectors);
    h += define("INSTANCE_MODEL", kInstanceModelLocation);
    h += define("INSTANCE_NORMAL", kInstanceNormalLocation);
    h += define("INSTANCE_LIGHTMAP", kInstanceLightmapLocation);
    // Compared by value in fogVisibility(): 1 is linear, 2 exponential, 3 exponential squared, and
    // anything else means no fog.
    h += define("FOG_MODE", f.fogMode);
    // Becomes the bound of the fragment loop, so each count is a program of its own. Unlit kinds
    // get 0.
    h += define("PIXEL_LIGHTS", f.lit() ? f.pixelLights : 0);
    // A feature that is off is left undefined, not defined as 0: the shaders ask with #ifdef,
    // which would take a 0 for yes.
    const auto flag = [&](const char* name, bool on) {
        if (on)
            h += define(name, 1);
    };
    flag("LIT", f.lit());
    // Car paint sets both names, because its clear coat sits inside the PAINT block and reads the
    // cube declared there.
    flag("PAINT", f.kind == ShaderKind::Paint || f.kind == ShaderKind::CarPaint);
    flag("CAR_PAINT", f.kind == ShaderKind::CarPaint);
    flag("ADDITIVE", f.kind == ShaderKind::Additive);
    flag("VERTEX_LIGHTS", f.lit() && f.vertexLights);
    // Compiles in the cone test. A light without a cone carries -2 there and skips it through the
    // -1.5 check; a cosine is never below -1. Inside the cone the light reaches full strength 30 %
    // of the way from the edge's cosine to 1.
    flag("SPOT_LIGHTS", f.lit() && f.spotLights);
    flag("SPECULAR", f.specularShown());
    flag("LIGHTMAP", f.lit() && f.lightmap);
    flag("MAIN_TEX", f.mainTexture);
    return h;
}

// A light as seen from point p: direction towards it and attenuation. Each
// draw gets its chosen lights in its own small arrays, read in loop order
// (indexing through a table of light numbers costs the software rasteriser
// a gather per pixel).
const char* const kLightFunctions = R"(
// The lights of a draw, in one upload (each uniform call between draws
// costs the software rasteriser a flush): [0].y vertex light count (the
// pixel lights are counted in the program), then three vec4s a light
// (position or sun direction with w = 0; colour times intensity with
// w = 1 / range^2; spot axis with w = cos(half angle), -2 for none).
uniform vec4 uDraw[DRAW_VECTORS];

vec3 lightDirection(vec4 position, vec4 colour, vec4 spot, vec3 p, out float attenuation) {
    if (position.w == 0.0) {
        attenuation = 1.0;
        return position.xyz;
    }
    vec3 d = position.xyz - p;
    float distance2 = max(dot(d, d), 1e-8);
    vec3 l = d * inversesqrt(distance2);
    float fade = clamp(1.0 - distance2 * colour.w, 0.0, 1.0);
    attenuation = fade * fade;
#ifdef SPOT_LIGHTS
    if (spot.w > -1.5) {
        attenuation *= smoothstep(spot.w, mix(spot.w, 1.0, 0.3), dot(-l, spot.xyz));
    }
#endif
    return l;
}
)";

// Places one instance's vertex and works out what the fragment stage needs. Normals go through
// their own matrix, since a model matrix with uneven scale would tilt them off the surface. A mat4
// attribute takes four locations in a row and a mat3 three, so the INSTANCE_ numbers must leave
// that room. Each light takes three entries of uDraw, so vertex light 2 starts at VERTEX_LIGHTS_AT
// + 6. Car paint also passes on the untransformed position, which keeps its flakes fixed to the
// body as it moves.
const char* const kForwardVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
// Per instance: placement, the normals' matrix, the baked light's scale and offset.
layout(location = INSTANCE_MODEL) in mat4 aModel;
layout(location = INSTANCE_NORMAL) in mat3 aNormalMatrix;
layout(location = INSTANCE_LIGHTMAP) in vec4 aLightmapST;
uniform mat4 uViewProjection;
uniform vec4 uMainTexST;
out vec3 vWorldPos;
out vec3 vNormal;
#ifdef MAIN_TEX
out vec2 vUv;
#endif
#ifdef LIGHTMAP
out vec2 vUv2;
#endif
#ifdef VERTEX_LIGHTS
out vec3 vVertexLight;
#endif
#ifdef CAR_PAINT
out vec3 vLocalPos;
#endif

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(aNormalMatrix * aNormal);
#ifdef CAR_PAINT
    vLocalPos = aPosition;
#endif
#ifdef MAIN_TEX
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
#endif
#ifdef LIGHTMAP
    vUv2 = aUv2 * aLightmapST.xy + aLightmapST.zw;
#endif
#ifdef VERTEX_LIGHTS
    vVertexLight = vec3(0.0);
    int vertexLights = int(uDraw[0].y);
    for (int k = 0; k < vertexLights; ++k) {
        int at = VERTEX_LIGHTS_AT + 3 * k;
        float attenuation;
        vec3 l = lightDirection(uDraw[at], uDraw[at + 1], uDraw[at + 2], vWorldPos, attenuation);
        vVertexLight += uDraw[at + 1].rgb * attenuation * max(dot(vNormal, l), 0.0);
    }
#endif
    gl_Position = uViewProjection * world;
}
)";

// Ambient, vertex, baked and pixel light add up in `diffuse`, which scales the surface colour;
// highlights, reflections and emission are added after that, and fog comes last. Linear fog from
// 50 to 300 leaves (300 - 175) / 250 = 0.5 at distance 175. Additive surfaces fade to black
// instead of the fog colour, which would otherwise be added to the image. A flake's tilt takes ten
// bits an axis, 0..1023 mapped to -1..1, and flakes vanish once two cells fall on one pixel. Plain
// paint mirrors 0.3 face on and up to 1 at grazing angles.
const char* const kForwardFragmentBody = R"(
in vec3 vWorldPos;
in vec3 vNormal;
#ifdef MAIN_TEX
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
#ifdef LIGHTMAP
in vec2 vUv2;
uniform sampler2D uLightmap;
uniform float uLightmapScale;
#endif
#ifdef VERTEX_LIGHTS
in vec3 vVertexLight;
#endif
out vec4 fragColour;
uniform vec4 uColour;
uniform vec4 uEmission;
uniform vec3 uCameraPosition;
uniform vec4 uAmbient;
uniform vec4 uFogParams;   // start, end, density
uniform vec4 uFogColour;
#ifdef SPECULAR
uniform vec4 uSpecColour;
uniform float uShininess;
#endif
#ifdef PAINT
uniform samplerCube uCube;
uniform vec4 uReflectColour;
#endif
#ifdef CAR_PAINT
in vec3 vLocalPos;
uniform vec4 uFlake;  // sparkle 0..1, flakes a unit of the mesh's space

// Thirty random bits for a flake's cell, the same wherever the car is.
uint flakeBits(ivec3 cell) {
    uint x = uint(cell.x) * 73856093u ^ uint(cell.y) * 19349663u ^ uint(cell.z) * 83492791u;
    x ^= x >> 16; x *= 0x7feb352du; x ^= x >> 15; x *= 0x846ca68bu; x ^= x >> 16;
    return x;
}
#endif

// 1 where there is no fog, 0 where only fog shows.
float fogVisibility(float distance) {
#if FOG_MODE == 1
    return clamp((uFogParams.y - distance) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    return exp(-uFogParams.z * distance);
#elif FOG_MODE == 3
    float f = uFogParams.z * distance;
    return exp(-f * f);
#else
    return 1.0;
#endif
}

void main() {
#ifdef MAIN_TEX
    vec4 albedo = uColour * texture(uMainTex, vUv);
#else
    vec4 albedo = uColour;
#endif
    vec3 colour = albedo.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorldPos);
    vec3 diffuse = uAmbient.rgb;
#ifdef VERTEX_LIGHTS
    diffuse += vVertexLight;
#endif
#ifdef LIGHTMAP
    diffuse += texture(uLightmap, vUv2).rgb * uLightmapScale;
#endif
#ifdef SPECULAR
    vec3 specular = vec3(0.0);
#endif
#ifdef CAR_PAINT
    // Each flake a tiny mirror tilted at random off the surface.
    vec3 flakeCell = vLocalPos * uFlake.y;
    uint bits = flakeBits(ivec3(floor(flakeCell)));
    vec3 tilt = vec3(uvec3(bits, bits >> 10, bits >> 20) & 1023u) / 511.5 - 1.0;
    // Flakes finer than a pixel would shimmer: far off they blend into the base.
    float flakeSeen = uFlake.x * clamp(2.0 - length(fwidth(flakeCell)), 0.0, 1.0);
    vec3 flakeNormal = normalize(n + tilt * 0.5);
    vec3 sheen = vec3(0.0), sparkle = vec3(0.0), gloss = vec3(0.0);
#endif
    // A constant count: the compiler unrolls the loop.
    for (int k = 0; k < PIXEL_LIGHTS; ++k) {
        int at = PIXEL_LIGHTS_AT + 3 * k;
        float attenuation;
        vec3 l = lightDirection(uDraw[at], uDraw[at + 1], uDraw[at + 2], vWorldPos, attenuation);
        vec3 light = uDraw[at + 1].rgb * attenuation;
        float nl = max(dot(n, l), 0.0);
        diffuse += light * nl;
#ifdef SPECULAR
        if (nl > 0.0) {
            specular += light * pow(max(dot(n, normalize(l + v)), 0.0), uShininess);
        }
#endif
#ifdef CAR_PAINT
        vec3 h = normalize(l + v);
        float nh = max(dot(n, h), 0.0);
        sheen += light * nl * pow(nh, 10.0);
        sparkle += light * nl * pow(max(dot(flakeNormal, h), 0.0), 80.0);
        gloss += light * nl * pow(nh, 400.0);
#endif
    }
#ifdef SPECULAR
    colour = albedo.rgb * diffuse + specular * uSpecColour.rgb;
#else
    colour = albedo.rgb * diffuse;
#endif
#ifdef PAINT
    float facing = 1.0 - max(dot(n, v), 0.0);
#ifdef CAR_PAINT
    // The metal under the coat: a sheen of its own colour and the flakes.
    colour = colour * (1.0 + tilt.x * 0.12 * flakeSeen) + albedo.rgb * sheen * 0.7 +
             mix(albedo.rgb, vec3(1.0), 0.6) * sparkle * (2.5 * flakeSeen);
    // The clear coat: the sky mirrored, weakly face on and more at grazing
    // angles (up to 60 %: a coat is never a perfect mirror, and the flanks
    // seen from behind keep their colour), and the lights' sharp highlights.
    // It dims the paint under it only by half what it mirrors, so a dark
    // night sky leaves it readable.
    float coat = 0.06 + 0.54 * pow(facing, 5.0);
    vec3 sky = texture(uCube, reflect(-v, n)).rgb * uReflectColour.rgb;
    colour = colour * (1.0 - 0.5 * coat) + sky * (coat + 0.06) + gloss * 1.6;
#else
    float fresnel = 0.3 + 0.7 * facing * facing * facing;
    colour += texture(uCube, reflect(-v, n)).rgb * uReflectColour.rgb * fresnel;
#endif
#endif
#endif
    colour += uEmission.rgb;
    float visibility = fogVisibility(length(uCameraPosition - vWorldPos));
#ifdef ADDITIVE
    fragColour = vec4(colour * albedo.a * visibility, 1.0);
#else
    fragColour = vec4(mix(uFogColour.rgb, colour, visibility), albedo.a);
#endif
}
)";

// The vertex stage of the batched quads: `uniforms` and `clipPosition` place
// aPosition (a `positionType`) on the screen; texture coordinate and colour
// pass on as they are.
std::string quadVertexSource(const char* positionType, const char* uniforms,
                             const char* clipPosition) {
    // The caller's pieces are pasted in as they are: `uniforms` must be whole declarations with
    // their semicolons, and `clipPosition` a vec4 expression without one. It may use aPosition and
    // those uniforms.
    return std::string("layout(location = 0) in ") + positionType + " aPosition;\n" +
           R"(layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
)" + uniforms +
           R"(
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = )" +
           clipPosition + ";\n}\n";
}

// The fragment stage of the batched quads, up to its own declarations and main().
const char* const kQuadFragmentInputs = R"(in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
)";

}  // namespace

// Packs the features into one number, from the top: kind, 2 bits of fog mode, 4 bits of pixel
// light count, then five single flags. Fog mode 3 with 2 pixel lights, vertex lights and a main
// texture gives 3 * 512 + 2 * 32 + 20 = 1620, plus 2048 times the kind.
std::uint32_t ForwardFeatures::key() const {
    static_assert(QualitySettings::kMaxPixelLights < 16, "the pixel light count has 4 bits");
    std::uint32_t k = static_cast<std::uint32_t>(kind);
    // A fog mode above 3 would spill into the kind's bits and make two variants look alike. The
    // assertion above guards the light count in the same way.
    k = (k << 2) | static_cast<std::uint32_t>(fogMode);
    k = (k << 4) | static_cast<std::uint32_t>(pixelLights);
    for (const bool flag : {vertexLights, spotLights, mainTexture, lightmap, specularShown()})
        k = (k << 1) | (flag ? 1u : 0u);
    return k;
}

std::string forwardVertexSource(const ForwardFeatures& features) {
    // The order matters: the light functions size uDraw with a define from the header, and the
    // body calls lightDirection().
    return header(features) + kLightFunctions + kForwardVertexBody;
}

std::string forwardFragmentSource(const ForwardFeatures& features) {
    return header(features) + kLightFunctions + kForwardFragmentBody;
}

// Draws the sky without vertex data. Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3),
// one triangle that covers the whole screen. The view ray is the far point minus the near point
// and is passed on unnormalised, so that it interpolates correctly over the triangle; the fragment
// stage normalises it. At depth 1 the sky passes a less-or-equal test only where nothing nearer
// was drawn.
const char* const kSkyVertex = R"(uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(corner, 1.0, 1.0);  // on the far plane
}
)";

std::string skyFragmentSource(bool stars) {
    // Exponents below 1 make the colour leave the horizon quickly: at a height of 0.1 the sky is
    // already 25 % towards the top colour, and as far below the horizon it is 40 % towards the
    // ground.
    std::string source = R"(in vec3 vDirection;
out vec4 fragColour;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
uniform vec4 uSkyGround;
uniform float uStars;
void main() {
    vec3 d = normalize(vDirection);
    float y = d.y;
    // Up to the top or down to the ground: one curve, chosen (not both worked out).
    bool up = y >= 0.0;
    vec3 c = mix(uSkyHorizon.rgb, up ? uSkyTop.rgb : uSkyGround.rgb, pow(abs(y), up ? 0.6 : 0.4));
)";
    if (stars) {
        // The grid is laid over the view direction, so stars stay put when the camera moves and
        // turn with the sky when it rotates. The hash of a cell lies in 0..1 and only values above
        // 0.9975 light up, roughly one cell in 400. Towards the horizon they fade, and they are
        // gone at a height of 0.03, which is why lower pixels skip the work.
        source += R"(    if (y > 0.03) {
        // A star in a few of the cells of a grid over the sky.
        vec3 cell = floor(d * 260.0);
        float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        float star = smoothstep(0.9975, 1.0, h) * smoothstep(0.03, 0.25, y);
        c += vec3(star * uStars * (0.6 + 0.4 * fract(h * 97.0)));
    }
)";
    }
    // Closes the main() opened above, so text added in between lands inside its body, after `c` is
    // set.
    return source + "    fragColour = vec4(c, 1.0);\n}\n";
}

// Soft round sprites added to the image: lamp glows and lens flares.
std::string spriteVertexSource() {
    // Positions are three-dimensional here, and uMatrix takes them straight to clip space.
    return quadVertexSource("vec3", "uniform mat4 uMatrix;", "uMatrix * vec4(aPosition, 1.0)");
}

std::string spriteFragmentSource() {
    // The distance runs from 0 at the middle of the quad to 1 at its edges and about 1.41 in the
    // corners. The halo is clamped to 0 from 1 outwards, so the square outline does not show;
    // halfway out it is 0.5 to the power 2.2, about 0.22. Alpha is multiplied into the colour
    // because the output alpha is fixed at 1.
    return std::string(kQuadFragmentInputs) + R"(void main() {
    float d = length(vUv * 2.0 - 1.0);
    float halo = pow(max(1.0 - d, 0.0), 2.2);
    float core = smoothstep(0.3, 0.05, d);
    fragColour = vec4(vColour.rgb * vColour.a * max(halo, core), 1.0);
}
)";
}

// Screen rectangles and text, positioned in pixels from the upper left.
std::string overlayVertexSource() {
    // Pixel rows count downwards and clip space upwards, so y is flipped. On an 800 by 600 screen,
    // (0, 0) goes to (-1, 1) and (400, 150) to (0, 0.5).
    return quadVertexSource(
        "vec2", "uniform vec2 uScreen;",
        "vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0)");
}

std::string overlayFragmentSource(OverlayFill fill) {
    switch (fill) {
        case OverlayFill::Flat:
            // Panels read their texture coordinate too (0 all over a panel, so
            // the colour stays as it is) only so that their inputs are those of
            // the textured overlay programs: the software rasteriser builds a
            // triangle-setup routine for each set of fragment inputs it meets,
            // about two milliseconds of the first frame each.
            return std::string(kQuadFragmentInputs) +
                   "void main() { fragColour = vColour * (1.0 - vec4(vUv, vUv)); }\n";
        // Only the red channel is read, as the coverage of the glyph; the colour comes wholly from
        // the vertex. The font texture therefore needs just one channel.
        case OverlayFill::Glyphs:
            return std::string(kQuadFragmentInputs) + R"(uniform sampler2D uTexture;
void main() { fragColour = vec4(vColour.rgb, vColour.a * texture(uTexture, vUv).r); }
)";
        // Leaves the switch for the return below, which also catches a value outside the enum, so
        // the function always returns a program.
        case OverlayFill::Image:
            break;
    }
    return std::string(kQuadFragmentInputs) + R"(uniform sampler2D uTexture;
void main() { fragColour = texture(uTexture, vUv) * vColour; }
)";
}

// Sends the same world position through two cameras: the real one for the place on the screen, the
// projector's for the place in its beam. The multiplication order matches the forward vertex
// stage, which keeps the depth close to what that stage wrote. vProjected goes on undivided, since
// a divided value would not interpolate correctly.
const char* const kProjectorVertex = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uProjector;
out vec4 vProjected;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vProjected = uProjector * world;
    gl_Position = uViewProjection * world;
}
)";

std::string projectorFragmentSource(bool textured) {
    // Points behind the projector or outside its clip cube are discarded; without the w test,
    // those behind would show a mirrored spot. A texture counts through its alpha alone. The
    // strength is full up to a clip depth of 0.6 and gone at 1, and as perspective depth is not
    // linear, the clip planes decide where that begins in the world. At an amount of 0 the output
    // is black for additive and white for darkening, which leaves the image unchanged in either
    // blend mode of ProjectorPass::draw().
    return std::string(textured ? "#define SHADOW_TEXTURE 1\n" : "") + R"(in vec4 vProjected;
out vec4 fragColour;
uniform sampler2D uShadowTex;
uniform vec4 uColour;
uniform int uAdditive;
void main() {
    if (vProjected.w <= 0.0) discard;
    vec3 p = vProjected.xyz / vProjected.w;
    if (any(greaterThan(abs(p), vec3(1.0)))) discard;
    vec2 uv = p.xy * 0.5 + 0.5;
    float fade = 1.0 - smoothstep(0.6, 1.0, p.z);
#ifdef SHADOW_TEXTURE
    float amount = texture(uShadowTex, uv).a;
#else
    float amount = smoothstep(1.0, 0.35, length(p.xy));
#endif
    amount *= fade * uColour.a;
    if (uAdditive == 1) fragColour = vec4(uColour.rgb * amount, 1.0);
    else fragColour = vec4(mix(vec3(1.0), uColour.rgb, amount), 1.0);
}
)";
}

// Like the sky, one oversized triangle made from the vertex number: texture coordinates (0, 0),
// (2, 0) and (0, 2), of which the screen shows exactly 0..1. It has to be drawn as three vertices.
const char* const kFullScreenVertex = R"(out vec2 vUv;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Reads the image through the coordinates of the full-screen stage, unchanged.
const char* const kCopyFragment = R"(in vec2 vUv;
out vec4 fragColour;
uniform sampler2D _MainTex;
void main() { fragColour = texture(_MainTex, vUv); }
)";

// Particles: six vertices a particle and no vertex data; the particle's
// number and the seed give its place in the box. Positions are relative to
// the camera, so that they stay precise far from the world's origin.
const char* const kParticleVertex = R"(uniform mat4 uViewProjection;  // of a camera at the origin
uniform mat3 uAxes;            // the box's axes in the world
uniform vec3 uBoxCentre;       // from the camera
uniform vec3 uBoxSize;
uniform vec3 uPhase;           // how far the box has moved in the world (wrapped)
uniform vec3 uTravel;          // velocity times time
uniform vec3 uVelocity;        // in the box's axes
uniform vec4 uShape;           // width, length, sway, time
uniform int uStreak;
uniform uint uSeed;
out vec2 vCorner;
out float vFade;

uint mixBits(uint x) {
    x ^= x >> 16; x *= 0x7feb352du; x ^= x >> 15; x *= 0x846ca68bu; x ^= x >> 16;
    return x;
}
float random01(uint particle, uint k) {
    return float(mixBits(particle * 5u + k + uSeed * 0x9e3779b9u) & 0xffffffu) / 16777216.0;
}

void main() {
    uint particle = uint(gl_VertexID / 6);
    int c = gl_VertexID % 6;
    vec2 corner = vec2(c == 1 || c == 2 || c == 4 ? 1.0 : -1.0, c == 2 || c == 4 || c == 5 ? 1.0 : -1.0);
    vec3 seed = vec3(random01(particle, 0u), random01(particle, 1u), random01(particle, 2u));
    float speed = 0.8 + 0.4 * random01(particle, 3u);
    float phase = random01(particle, 4u) * 6.2831853;
    vec3 local = mod(seed * uBoxSize + uTravel * speed - uPhase, uBoxSize);
    if (uShape.z > 0.0)
        local.x += sin(uShape.w * 1.3 + phase) * uShape.z;
    // Fade in and out near the faces of the box, so nothing pops.
    vec3 edge = min(local, uBoxSize - local) / (0.12 * uBoxSize);
    vFade = clamp(min(edge.x, min(edge.y, edge.z)), 0.0, 1.0);
    vec3 centre = uBoxCentre + uAxes * (local - 0.5 * uBoxSize);
    vec3 p;
    if (uStreak == 1) {
        vec3 along = normalize(uAxes * uVelocity);
        vec3 side = cross(along, centre);
        side = length(side) > 1e-4 ? normalize(side) : vec3(1.0, 0.0, 0.0);
        p = centre + side * corner.x * 0.5 * uShape.x - along * (corner.y * 0.5 + 0.5) * uShape.y;
    } else {
        vec3 toCamera = -normalize(centre);
        vec3 right = normalize(cross(vec3(0.0, 1.0, 0.0), toCamera));
        vec3 up = cross(toCamera, right);
        p = centre + (right * corner.x + up * corner.y) * 0.5 * uShape.x;
    }
    vCorner = corner;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Puts out colour already multiplied by alpha, so the blend function must take the source as it is
// and not multiply it again. A streak is brightest along its middle line and fades to nothing at
// its sides; lengthwise it grows from 0.35 at the particle's own position to 1 at the trailing
// end. Halfway to a side and halfway along, that makes 0.5 * 0.675, about 0.34. vFade then hides
// particles near the faces of the box, where they wrap round.
const char* const kParticleFragment = R"(in vec2 vCorner;
in float vFade;
out vec4 fragColour;
uniform vec4 uColour;
uniform int uStreak;
void main() {
    float a = uStreak == 1 ? (1.0 - abs(vCorner.x)) * (0.35 + 0.65 * (vCorner.y * 0.5 + 0.5))
                           : smoothstep(1.0, 0.45, length(vCorner));
    a *= vFade * uColour.a;
    fragColour = vec4(uColour.rgb * a, a);
}
)";

}  // namespace engine::detail
