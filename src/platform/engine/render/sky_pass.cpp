/*
 * Fills a view with sky by drawing one triangle that has no vertex data, so the vertex shader has
 * to make its corners itself. The two programs, with and without stars, are each built on first
 * use and kept for later frames. The coverage argument decides whether depth already in the buffer
 * can hide the sky.
 */
#include "platform/engine/render/detail/sky_pass.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/render/detail/shader_sources.h"

namespace engine::detail {

SkyPass::SkyPass() {
    glGenVertexArrays(1, &emptyVertexArray_);
}

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

GlProgram& SkyPass::program(bool stars) {
    std::unique_ptr<GlProgram>& made = stars ? starry_ : plain_;
    if (!made)
        made = std::make_unique<GlProgram>(stars ? "sky/stars" : "sky", kSkyVertex,
                                           skyFragmentSource(stars));
    return *made;
}

void SkyPass::draw(const CameraView& view, const RenderSettings& settings, Coverage coverage) {
    GlProgram& sky = program(settings.stars > 0.0f);
    sky.use();
    // Directions only: the sky is infinitely far away.
    Mat4 rotationOnly = view.view;
    // Dropping the translation makes the matrix the same wherever the camera stands, so moving
    // never shifts the sky.
    rotationOnly[3] = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Mat4 inverse = glm::inverse(view.projection * rotationOnly);
    glUniformMatrix4fv(sky.uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform4fv(sky.uniform("uSkyTop"), 1, glm::value_ptr(settings.skyTop));
    glUniform4fv(sky.uniform("uSkyHorizon"), 1, glm::value_ptr(settings.skyHorizon));
    glUniform4fv(sky.uniform("uSkyGround"), 1, glm::value_ptr(settings.skyGround));
    glUniform1f(sky.uniform("uStars"), settings.stars);
    if (coverage == Coverage::BehindScene) {
        glEnable(GL_DEPTH_TEST);
        // GL_LEQUAL lets a fragment at depth 1 pass where the buffer still holds a cleared 1;
        // GL_LESS would reject it.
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
    // Depth writes go back on because a later glClear of the depth buffer obeys this mask too.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::detail
