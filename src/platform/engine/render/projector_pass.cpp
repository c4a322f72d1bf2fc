#include "platform/engine/render/detail/projector_pass.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/render/detail/shader_sources.h"
#include "platform/engine/render/gpu_resources.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/projector.h"
#include "platform/engine/scene_object.h"

namespace engine::detail {

ProjectorPass::ProjectorPass() : program_("projector", kProjectorVertex, kProjectorFragment) {}

void ProjectorPass::draw(const CameraView& view, const Renderer& scene,
                         const std::vector<MeshRenderer*>& visible, RenderStats& stats) {
    bool prepared = false;
    for (const Projector* projector : scene.projectors()) {
        const Material* material = projector->material().get();
        if (!material)
            continue;
        const Bounds volume = projector->worldBounds();
        if (!frustumOverlaps(view.frustum, volume))
            continue;
        if (!prepared) {
            prepared = true;
            program_.use();
            glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(view.viewProjection));
            glUniform1i(program_.uniform("uShadowTex"), 0);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -1.0f);
            glDisable(GL_CULL_FACE);
            ++stats.stateChanges;
        }
        const bool additive = material->shader() == ShaderKind::Additive;
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // darkens: multiplies what is there
        const auto texture = material->getTexture("_ShadowTex");
        glUniform1i(program_.uniform("uHasTexture"), texture ? 1 : 0);
        if (texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, gpuTexture(*texture));
        }
        glUniform1i(program_.uniform("uAdditive"), additive ? 1 : 0);
        glUniform4fv(program_.uniform("uColour"), 1, glm::value_ptr(material->colour()));
        glUniformMatrix4fv(program_.uniform("uProjector"), 1, GL_FALSE,
                           glm::value_ptr(projector->viewProjectionMatrix()));
        const std::uint32_t ignored = projector->ignoreLayers();
        for (MeshRenderer* receiver : visible) {
            if (!receiver->receiveProjectors())
                continue;
            if (ignored & (1u << receiver->sceneObject().layer()))
                continue;
            if (receiver->sharedMaterial()->isBlended())
                continue;
            if (!receiver->worldBounds().intersects(volume))
                continue;
            const GpuMesh& gpu = gpuMesh(*receiver->mesh());
            glBindVertexArray(gpu.vertexArray);
            glUniformMatrix4fv(program_.uniform("uModel"), 1, GL_FALSE,
                               glm::value_ptr(receiver->transform().localToWorldMatrix()));
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            stats.triangles += gpu.indexCount / 3;
        }
    }
    if (prepared) {
        glBindVertexArray(0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

}  // namespace engine::detail
