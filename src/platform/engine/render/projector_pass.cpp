/*
 * Lays shadows and light pools over an image whose opaque surfaces are already in the depth
 * buffer. For each projector that can show, the visible meshes inside its volume are drawn a
 * second time with a projector program, and the result is blended onto the pixels there. GL state
 * is set when the first projector gets through the early tests and is put back after the last, so
 * a frame without projectors costs no GL calls.
 */
#include "platform/engine/render/detail/projector_pass.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/render/detail/shader_sources.h"
#include "platform/engine/render/gpu_resources.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/projector.h"
#include "platform/engine/scene_object.h"

namespace engine::detail {
namespace {

// The pixels of the camera's image that a world box covers (x, y, width,
// height), or the whole image when part of the box is behind the camera.
glm::ivec4 screenBox(const CameraView& view, const Bounds& box) {
    // A corner at or behind the eye has no meaningful place on the screen once divided by w, so
    // the box falls back to the whole image.
    const glm::ivec4 whole(0, 0, view.width, view.height);
    glm::vec2 low(1e9f), high(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                        (corner & 4) ? 1.0f : -1.0f);
        const Vec4 clip = view.viewProjection * Vec4(box.center + box.extents * sign, 1.0f);
        if (clip.w <= 1e-4f)
            return whole;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    const glm::vec2 size(static_cast<float>(view.width), static_cast<float>(view.height));
    // From -1..1 to pixels, with a pixel to spare on each side: in an image 800 wide, -0.5..0.5
    // becomes 200..600 and then 199..601, a width of 402. A box wholly off the right edge has both
    // ends clamped to 800, so its width is 0 and draw() skips it.
    const glm::ivec2 from = glm::clamp(glm::ivec2(glm::floor((low * 0.5f + 0.5f) * size)) - 1,
                                       glm::ivec2(0), glm::ivec2(view.width, view.height));
    const glm::ivec2 to = glm::clamp(glm::ivec2(glm::ceil((high * 0.5f + 0.5f) * size)) + 1,
                                     glm::ivec2(0), glm::ivec2(view.width, view.height));
    return {from.x, from.y, to.x - from.x, to.y - from.y};
}

}  // namespace

ProjectorPass::ProjectorPass() = default;

// Builds each of the two variants at its first use and keeps it for the life of the pass, so a GL
// context must be current when this is called.
GlProgram& ProjectorPass::program(bool textured) {
    std::unique_ptr<GlProgram>& made = textured ? textured_ : plain_;
    if (!made) {
        made = std::make_unique<GlProgram>(textured ? "projector/textured" : "projector",
                                           kProjectorVertex, projectorFragmentSource(textured));
    }
    return *made;
}

void ProjectorPass::draw(const CameraView& view, glm::ivec2 origin, const Renderer& scene,
                         const std::vector<MeshRenderer*>& visible, RenderStats& stats) {
    bool prepared = false;
    GlProgram* inUse = nullptr;
    for (const Projector* projector : scene.projectors()) {
        const Material* material = projector->material().get();
        if (!material)
            continue;
        // An additive projector of no colour adds nothing (a headlight off).
        const bool additive = material->shader() == ShaderKind::Additive;
        // Checked before the bounds, which cost a matrix inversion.
        if (additive && Vec3(material->colour()) * material->colour().a == Vec3(0.0f))
            continue;
        const Bounds volume = projector->worldBounds();
        if (!frustumOverlaps(view.frustum, volume))
            continue;
        const glm::ivec4 box = screenBox(view, volume);
        if (box.z <= 0 || box.w <= 0)
            continue;
        const auto texture = material->getTexture("_ShadowTex");
        GlProgram& spot = program(texture != nullptr);
        // The camera's matrix and the texture unit stay the same for the whole pass, so they are
        // sent only when the program changes; the projector's own values follow below for each
        // one.
        if (&spot != inUse) {
            inUse = &spot;
            spot.use();
            glUniformMatrix4fv(spot.uniform("uViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(view.viewProjection));
            glUniform1i(spot.uniform("uShadowTex"), 0);
            ++stats.stateChanges;
        }
        if (!prepared) {
            prepared = true;
            glEnable(GL_DEPTH_TEST);
            // The same surfaces are drawn again at the depth they already have, so equal depth
            // must pass. The negative polygon offset pulls them slightly nearer, which keeps
            // rounding from rejecting pixels in patches, and with depth writes off the overlay
            // leaves the buffer as the next projector needs it.
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -1.0f);
            glDisable(GL_CULL_FACE);
            glEnable(GL_SCISSOR_TEST);
        }
        // Limits shading to the pixels the volume can touch. The box counts from the camera's own
        // corner, so the origin moves it to the camera's place in the target.
        glScissor(origin.x + box.x, origin.y + box.y, box.z, box.w);
        // Additive light is summed. Otherwise the shader's output is a factor: black at an amount
        // of 0.4 gives 0.6, and a pixel of 0.5 becomes 0.3.
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // darkens: multiplies what is there
        if (texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, gpuTexture(*texture));
        }
        glUniform1i(spot.uniform("uAdditive"), additive ? 1 : 0);
        glUniform4fv(spot.uniform("uColour"), 1, glm::value_ptr(material->colour()));
        glUniformMatrix4fv(spot.uniform("uProjector"), 1, GL_FALSE,
                           glm::value_ptr(projector->viewProjectionMatrix()));
        const std::uint32_t ignored = projector->ignoreLayers();
        for (MeshRenderer* receiver : visible) {
            if (!receiver->receiveProjectors())
                continue;
            // One bit a layer: an object on layer 3 is tested against the value 8.
            if (ignored & (1u << receiver->sceneObject().layer()))
                continue;
            // The material and, below, the mesh are dereferenced directly, so `visible` must hold
            // only renderers that have both.
            if (receiver->sharedMaterial()->isBlended())
                continue;
            if (!receiver->worldBounds().intersects(volume))
                continue;
            const GpuMesh& gpu = gpuMesh(*receiver->mesh());
            glBindVertexArray(gpu.vertexArray);
            glUniformMatrix4fv(spot.uniform("uModel"), 1, GL_FALSE,
                               glm::value_ptr(receiver->transform().localToWorldMatrix()));
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            stats.triangles += gpu.indexCount / 3;
        }
    }
    // The scissor test stays on, set to the camera's rectangle. Face culling stays off and the
    // last blend function stays set, so a later pass that depends on either must set its own.
    if (prepared) {
        // Back to the camera's own rectangle.
        glScissor(origin.x, origin.y, view.width, view.height);
        glBindVertexArray(0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

}  // namespace engine::detail
