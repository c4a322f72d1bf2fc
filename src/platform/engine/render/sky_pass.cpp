#include "platform/engine/render/detail/sky_pass.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/render/detail/shader_sources.h"

namespace engine::detail {

SkyPass::SkyPass() : program_("sky", kSkyVertex, kSkyFragment) {
    glGenVertexArrays(1, &emptyVertexArray_);
}

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

void SkyPass::draw(const CameraView& view, const RenderSettings& settings, Coverage coverage) {
    program_.use();
    // Directions only: the sky is infinitely far away.
    Mat4 rotationOnly = view.view;
    rotationOnly[3] = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Mat4 inverse = glm::inverse(view.projection * rotationOnly);
    glUniformMatrix4fv(program_.uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    glUniform4fv(program_.uniform("uSkyTop"), 1, glm::value_ptr(settings.skyTop));
    glUniform4fv(program_.uniform("uSkyHorizon"), 1, glm::value_ptr(settings.skyHorizon));
    glUniform4fv(program_.uniform("uSkyGround"), 1, glm::value_ptr(settings.skyGround));
    glUniform1f(program_.uniform("uStars"), settings.stars);
    if (coverage == Coverage::BehindScene) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::detail
