/*
 * Draws additive quads in two batches: glows at lights, placed in the world and tested against
 * depth, and flares, placed in pixels with no depth test. Both gather quads in vertices_, which
 * flush uploads, draws in one call and empties, so neither batch leaks into the other. Flares read
 * depth back from the framebuffer, so the scene's depth must still be there when drawFlares runs.
 */
#include "platform/engine/render/detail/sprite_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/render/detail/shader_sources.h"
#include "platform/engine/render/lens_flare.h"
#include "platform/engine/render/light.h"
#include "platform/engine/scene_object.h"

namespace engine::detail {

SpritePass::SpritePass()
    : program_("sprite", spriteVertexSource(), spriteFragmentSource()),
      stream_(3, sizeof(Vertex)) {}

// right and up are half extents: the corners lie at c ± right ± up, so the quad is twice as wide
// as right is long. Texture coordinates follow the signs, -1 giving 0 and 1 giving 1. The two
// triangles share the diagonal from a to d.
void SpritePass::quad(Vec3 c, Vec3 right, Vec3 up, Vec4 colour) {
    const auto at = [&](float sx, float sy) {
        const Vec3 p = c + right * sx + up * sy;
        return Vertex{p.x,      p.y,      p.z,      sx * 0.5f + 0.5f, sy * 0.5f + 0.5f,
                      colour.r, colour.g, colour.b, colour.a};
    };
    const Vertex a = at(-1, -1), b = at(1, -1), d = at(1, 1), e = at(-1, 1);
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void SpritePass::flush(const Mat4& matrix, bool depthTested, RenderStats& stats) {
    // An empty batch returns before any GL state or statistic changes.
    if (vertices_.empty())
        return;
    program_.use();
    glUniformMatrix4fv(program_.uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    if (depthTested)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Source and target are simply added, so quads need no sorting. Alpha does not weigh the
    // colour here; strength passed in alpha counts only if the fragment shader applies it.
    glBlendFunc(GL_ONE, GL_ONE);
    stream_.bind();
    stream_.drawTriangles(vertices_.data(), vertices_.size());
    ++stats.drawCalls;
    stats.triangles += static_cast<long>(vertices_.size() / 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    vertices_.clear();
}

void SpritePass::drawGlows(const CameraView& view, const Renderer& scene, RenderStats& stats) {
    const std::uint32_t mask = view.camera->cullingMask();
    for (const Light* light : scene.lights()) {
        if (light->glowSize() <= 0.0f)
            continue;
        // Each layer is one bit of the camera's mask: layer 3 is drawn only if bit value 8 is set.
        if ((mask & (1u << light->sceneObject().layer())) == 0)
            continue;
        const Vec3 centre = light->transform().position();
        const float half = light->glowSize() * 0.5f;
        if (!frustumOverlaps(view.frustum, Bounds{centre, Vec3(half)}))
            continue;
        // Pulled a little towards the camera so the lamp's own housing does not hide it.
        const Vec3 towardsCamera = glm::normalize(view.position - centre);
        // Caps the strength, so an intensity of 10 glows no more than one of 4.
        const float strength = std::min(light->intensity(), 4.0f);
        // The pull equals half the glow size: a glow of size 2 moves 1 unit nearer the camera.
        quad(centre + towardsCamera * half, view.right * half, view.up * half,
             Vec4(Vec3(light->colour()), strength));
    }
    flush(view.viewProjection, true, stats);
}

// Returns the share of depth samples around the pixel that do not hide the flare, from 0 to 1.
// pixel is relative to the view, and origin shifts it to framebuffer coordinates for the read.
// flareDepth is compared with view-space depth, not with the straight-line distance to the camera.
float SpritePass::flareVisibility(const CameraView& view, glm::ivec2 origin, glm::ivec2 pixel,
                                  float flareDepth) {
    // Clamping keeps the square inside the view and can only shrink it, so depths must hold at
    // least (2 * kFlareProbeRadius + 1) squared values.
    const glm::ivec2 low = glm::max(pixel - kFlareProbeRadius, glm::ivec2(0));
    const glm::ivec2 high =
        glm::min(pixel + kFlareProbeRadius, glm::ivec2(view.width - 1, view.height - 1));
    const glm::ivec2 size = high - low + 1;
    if (size.x <= 0 || size.y <= 0)
        return 0.0f;
    float depths[kFlareProbeSide * kFlareProbeSide];
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Reading back makes the CPU wait for earlier drawing to finish, and this happens once per
    // flare that reaches it. Hence the cheap tests in drawFlares come first.
    glReadPixels(origin.x + low.x, origin.y + low.y, size.x, size.y, GL_DEPTH_COMPONENT, GL_FLOAT,
                 depths);
    const Mat4 inverseProjection = glm::inverse(view.projection);
    int open = 0;
    const int samples = size.x * size.y;
    for (int i = 0; i < samples; ++i) {
        if (depths[i] >= 1.0f) {  // nothing drawn there
            ++open;
            continue;
        }
        // Turns a stored depth into view space: 0.5 becomes 0 in clip range -1..1, then the
        // inverse projection and the division by w give z. It is negative in front of the camera,
        // hence the abs. Surfaces nearer than the flare by no more than the margin still count as
        // open.
        const Vec4 p = inverseProjection * Vec4(0.0f, 0.0f, depths[i] * 2.0f - 1.0f, 1.0f);
        open += std::abs(p.z / p.w) >= flareDepth - kFlareOccluderMargin;
    }
    return static_cast<float>(open) / static_cast<float>(samples);
}

void SpritePass::drawFlares(const CameraView& view, glm::ivec2 origin, const Renderer& scene,
                            RenderStats& stats) {
    const Camera& camera = *view.camera;
    const FlareLayer* layer = camera.getComponent<FlareLayer>();
    if (!layer || !layer->isActiveAndEnabled())
        return;
    for (const LensFlare* flare : scene.lensFlares()) {
        if (flare->brightness() <= 0.0f)
            continue;
        const Vec3 v = camera.worldToViewportPoint(flare->transform().position());
        // Leaves out flares behind the near plane or off the view, which also keeps the edge
        // factor below from going negative.
        if (v.z <= camera.nearClip() || v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f)
            continue;
        const Vec3 centre(v.x * view.width, v.y * view.height, 0.0f);
        // Surfaces in front of the flare hide it, partly near their edges.
        const float visible = flareVisibility(view, origin, glm::ivec2(centre), v.z);
        if (visible <= 0.0f)
            continue;
        // Size follows the view's height: brightness 1 in a view 1000 pixels high gives a half
        // extent of 100, so a sprite 200 pixels across.
        const float half = flare->brightness() * view.height * 0.1f;
        // Fades out towards the edges of the view, as lens flares do.
        const float edge = std::min({v.x, 1.0f - v.x, v.y, 1.0f - v.y}) * 2.0f;
        // Only the outer quarter of the view fades: v.x = 0.1 gives edge 0.2 and a factor of 0.4,
        // while 0.25 already gives 1.
        quad(
            centre, Vec3(half, 0, 0), Vec3(0, half, 0),
            Vec4(Vec3(flare->colour()), flare->colour().a * std::min(edge * 2.0f, 1.0f) * visible));
    }
    // One unit is one pixel with the origin at the bottom left, matching the centres computed
    // above.
    const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(view.width), 0.0f,
                                   static_cast<float>(view.height), -1.0f, 1.0f);
    flush(pixels, false, stats);
}

}  // namespace engine::detail
