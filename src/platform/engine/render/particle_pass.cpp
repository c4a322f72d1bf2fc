/*
 * Draws the scene's particle systems for one camera with no vertex buffer: each draw call passes
 * only a vertex count and uniforms, and an empty vertex array is bound. Systems are first filtered
 * by anchor, count, layer and frustum, and the GL state is set when the first one gets through, so
 * a view with no visible particles changes no state. The program is built on first need, by warmUp
 * or by draw. Box centres are sent relative to the camera, which is why the matrix sent with them
 * has no translation.
 */
#include "platform/engine/render/detail/particle_pass.h"

#include <epoxy/gl.h>

#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/render/detail/shader_sources.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/time.h"

namespace engine::detail {
namespace {

// Time wraps after this long, to keep velocity x time precise in a float
// (the rain jumps once then, unnoticed among the rest).
constexpr double kTimeWrap = 600.0;

// The remainder is taken in double and only then narrowed, so a large coordinate keeps its
// fraction. std::fmod keeps the sign of the value: with a size of 40, 95 gives 15 and -95 gives
// -15.
Vec3 wrapped(const glm::dvec3& value, const Vec3& size) {
    return Vec3(std::fmod(value.x, static_cast<double>(size.x)),
                std::fmod(value.y, static_cast<double>(size.y)),
                std::fmod(value.z, static_cast<double>(size.z)));
}

}  // namespace

ParticlePass::ParticlePass() {
    glGenVertexArrays(1, &emptyVertexArray_);
}

ParticlePass::~ParticlePass() {
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

GlProgram& ParticlePass::program() {
    if (!program_)
        program_ = std::make_unique<GlProgram>("particles", kParticleVertex, kParticleFragment);
    return *program_;
}

void ParticlePass::warmUp(const Renderer& scene) {
    // Systems count here even while empty or hidden, so the program is ready when one of them
    // first shows.
    if (!scene.particleSystems().empty())
        program();
}

void ParticlePass::draw(const CameraView& view, const Renderer& scene, RenderStats& stats) {
    bool prepared = false;
    const std::uint32_t mask = view.camera->cullingMask();
    const double time = std::fmod(static_cast<double>(Engine::current().clock().time()), kTimeWrap);
    Mat4 rotationOnly = view.view;
    // Column 3 holds the view's translation. It is dropped because the camera's position is
    // already subtracted from uBoxCentre; keeping it would apply the offset twice.
    rotationOnly[3] = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Mat4 viewProjection = view.projection * rotationOnly;
    for (const ParticleSystem* system : scene.particleSystems()) {
        const Transform* anchor = system->anchor();
        if (!anchor || system->count() == 0)
            continue;
        if ((mask & (1u << system->sceneObject().layer())) == 0)
            continue;
        const bool local = system->space == ParticleSpace::Local;
        const glm::mat3 axes = local ? glm::mat3_cast(anchor->rotation()) : glm::mat3(1.0f);
        const Vec3 centreWorld = anchor->position() + axes * system->volumeOffset;
        const Vec3 half = system->volumeSize * 0.5f;
        // Half-size of the axis-aligned box around the turned one. A half of (20, 10, 30) turned
        // 90 degrees about y gives (30, 10, 20).
        const Vec3 extents =
            glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
        if (!frustumOverlaps(view.frustum, Bounds{centreWorld, extents}))
            continue;
        GlProgram& shader = program();
        if (!prepared) {
            prepared = true;
            shader.use();
            glUniformMatrix4fv(shader.uniform("uViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(viewProjection));
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            // Particles are tested against the depth already drawn but write none, so they do not
            // cut holes in each other whatever order they come in.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBindVertexArray(emptyVertexArray_);
            ++stats.stateChanges;
        }
        // World space: the box's corner in the world, wrapped, keeps each
        // particle in its place as the box moves. Local space: none.
        const glm::dvec3 corner =
            glm::dvec3(anchor->position()) + glm::dvec3(system->volumeOffset) - glm::dvec3(half);
        const Vec3 phase = local ? Vec3(0.0f) : wrapped(corner, system->volumeSize);
        const Vec3 travel = system->velocity * static_cast<float>(time);
        glUniformMatrix3fv(shader.uniform("uAxes"), 1, GL_FALSE, glm::value_ptr(axes));
        // Subtracted in double before narrowing, to keep precision for a box far from the world's
        // origin.
        glUniform3fv(shader.uniform("uBoxCentre"), 1,
                     glm::value_ptr(Vec3(glm::dvec3(centreWorld) - glm::dvec3(view.position))));
        glUniform3fv(shader.uniform("uBoxSize"), 1, glm::value_ptr(system->volumeSize));
        glUniform3fv(shader.uniform("uPhase"), 1, glm::value_ptr(phase));
        glUniform3fv(shader.uniform("uTravel"), 1, glm::value_ptr(travel));
        glUniform3fv(shader.uniform("uVelocity"), 1, glm::value_ptr(system->velocity));
        glUniform4f(shader.uniform("uShape"), system->size, system->length, system->sway,
                    static_cast<float>(time));
        const bool streak = system->shape == ParticleShape::Streak;
        glUniform1i(shader.uniform("uStreak"), streak ? 1 : 0);
        glUniform1ui(shader.uniform("uSeed"), system->seed);
        glUniform4fv(shader.uniform("uColour"), 1, glm::value_ptr(system->colour));
        // Six vertices make the two triangles of a particle, so 2000 particles take 12000 vertices
        // and add 4000 triangles to the stats.
        glDrawArrays(GL_TRIANGLES, 0, system->count() * 6);
        ++stats.drawCalls;
        stats.triangles += system->count() * 2L;
    }
    if (prepared) {
        // Depth writes must come back on, as a later depth clear would otherwise do nothing.
        // Culling stays off and the depth test stays on.
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

}  // namespace engine::detail
