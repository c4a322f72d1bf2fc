#include "platform/engine/render/forward_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/render/gpu_resources.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/scene_object.h"

namespace engine::detail {
namespace {

constexpr int kKindCount = 5;

struct ProgramSlot {
    std::unique_ptr<GlProgram> program;
    int draw, viewProjection, mainTexST;
    int colour, emission, mainTex, hasMainTex, cameraPosition, ambient, fogMode, fogParams,
        fogColour;
    int specColour, shininess, lightmap, cube, reflectColour;
    bool lit;
    bool framePrepared = false;  // camera-wide uniforms set for this pass

    explicit ProgramSlot(ShaderKind kind)
        : program(std::make_unique<GlProgram>(std::string("forward/") + shaderKindName(kind),
                                              forwardVertexSource(kind),
                                              forwardFragmentSource(kind))) {
        GlProgram& p = *program;
        draw = p.uniform("uDraw[0]");
        lit =
            kind == ShaderKind::Lit || kind == ShaderKind::Paint || kind == ShaderKind::Transparent;
        viewProjection = p.uniform("uViewProjection");
        mainTexST = p.uniform("uMainTexST");
        colour = p.uniform("uColour");
        emission = p.uniform("uEmission");
        mainTex = p.uniform("uMainTex");
        hasMainTex = p.uniform("uHasMainTex");
        cameraPosition = p.uniform("uCameraPosition");
        ambient = p.uniform("uAmbient");
        fogMode = p.uniform("uFogMode");
        fogParams = p.uniform("uFogParams");
        fogColour = p.uniform("uFogColour");
        specColour = p.uniform("uSpecColour");
        shininess = p.uniform("uShininess");
        lightmap = p.uniform("uLightmap");
        cube = p.uniform("uCube");
        reflectColour = p.uniform("uReflectColour");
    }
};

int fogModeCode(const RenderSettings& s) {
    if (!s.fog)
        return 0;
    switch (s.fogMode) {
        case FogMode::Linear:
            return 1;
        case FogMode::Exponential:
            return 2;
        case FogMode::ExponentialSquared:
            return 3;
    }
    return 0;
}

// Blending and depth writes for a shader kind.
void applyBlend(ShaderKind kind) {
    if (kind == ShaderKind::Transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else if (kind == ShaderKind::Additive) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

}  // namespace

class ForwardPass::Programs {
  public:
    Programs() {
        for (int k = 0; k < kKindCount; ++k)
            slots.emplace_back(static_cast<ShaderKind>(k));
    }
    std::vector<ProgramSlot> slots;
};

ForwardPass::ForwardPass() : programs_(std::make_unique<Programs>()) {}

ForwardPass::~ForwardPass() = default;

void ForwardPass::collectLights(const CameraView& view, const Renderer& scene) {
    lights_.clear();
    for (const Light* light : scene.lights()) {
        if (light->intensity() <= 0.0f)
            continue;
        lights_.push_back({light, light->transform().position(), light->cullingMask()});
    }
    // More lights than the shader holds: keep the suns, then the nearest.
    if (lights_.size() > static_cast<std::size_t>(kMaxFrameLights)) {
        const auto rank = [&](const FrameLight& l) {
            return l.light->type() == LightType::Directional
                       ? -1.0f
                       : glm::length(l.position - view.position) - l.light->range();
        };
        std::stable_sort(lights_.begin(), lights_.end(),
                         [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
        lights_.resize(kMaxFrameLights);
    }
}

void ForwardPass::collectItems(const CameraView& view, const Renderer& scene, RenderStats& stats) {
    opaque_.clear();
    blended_.clear();
    visible_.clear();
    const std::uint32_t mask = view.camera->cullingMask();
    for (MeshRenderer* renderer : scene.meshRenderers()) {
        Material* material = renderer->sharedMaterial().get();
        const Mesh* mesh = renderer->mesh();
        if (!material || !mesh || mesh->triangleCount() == 0)
            continue;
        if ((mask & (1u << renderer->sceneObject().layer())) == 0)
            continue;
        const Bounds bounds = renderer->worldBounds();
        if (!frustumOverlaps(view.frustum, bounds)) {
            ++stats.culledRenderers;
            continue;
        }
        ++stats.visibleRenderers;
        visible_.push_back(renderer);
        const float distance = glm::length(bounds.center - view.position);
        (material->isBlended() ? blended_ : opaque_)
            .push_back({renderer, material, mesh, distance});
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue() != b.material->renderQueue()) {
            return a.material->renderQueue() < b.material->renderQueue();
        }
        if (a.material->shader() != b.material->shader())
            return a.material->shader() < b.material->shader();
        if (a.material->id() != b.material->id())
            return a.material->id() < b.material->id();
        return a.mesh < b.mesh;
    });
    std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue() != b.material->renderQueue()) {
            return a.material->renderQueue() < b.material->renderQueue();
        }
        return a.distance > b.distance;
    });
}

ForwardPass::Choice ForwardPass::chooseLights(const MeshRenderer& renderer) const {
    struct Candidate {
        int index;
        float importance;
        LightRenderMode mode;
    };
    Candidate candidates[kMaxFrameLights];
    int count = 0;
    const std::uint32_t layerBit = 1u << renderer.sceneObject().layer();
    const Bounds bounds = renderer.worldBounds();
    for (int i = 0; i < static_cast<int>(lights_.size()); ++i) {
        const FrameLight& l = lights_[i];
        if ((l.mask & layerBit) == 0)
            continue;
        const Vec3 nearest = glm::clamp(l.position, bounds.min(), bounds.max());
        const float importance = l.light->importanceAt(nearest);
        if (importance <= 0.0f)
            continue;
        candidates[count++] = {i, importance, l.light->renderMode()};
    }
    // Forced per-pixel lights first, then by how much each one lights the object.
    std::sort(candidates, candidates + count, [](const Candidate& a, const Candidate& b) {
        const bool af = a.mode == LightRenderMode::ForcePixel,
                   bf = b.mode == LightRenderMode::ForcePixel;
        if (af != bf)
            return af;
        return a.importance > b.importance;
    });
    Choice choice;
    const int pixelLimit = QualitySettings::pixelLightCount();
    for (int c = 0; c < count; ++c) {
        const Candidate& cand = candidates[c];
        const bool pixel = cand.mode == LightRenderMode::ForcePixel ||
                           (cand.mode == LightRenderMode::Auto && choice.pixelCount < pixelLimit);
        if (pixel && choice.pixelCount < QualitySettings::kMaxPixelLights) {
            choice.pixel[choice.pixelCount++] = cand.index;
        } else if (choice.vertexCount < kMaxVertexLights) {
            choice.vertex[choice.vertexCount++] = cand.index;
        }
    }
    return choice;
}

void ForwardPass::draw(const CameraView& view, const Renderer& scene,
                       const RenderSettings& settings, RenderStats& stats) {
    collectLights(view, scene);
    collectItems(view, scene, stats);

    // Light arrays, shared by every lit program of this pass.
    Vec4 lightPosition[kMaxFrameLights], lightColour[kMaxFrameLights], lightSpot[kMaxFrameLights];
    for (std::size_t i = 0; i < lights_.size(); ++i) {
        const Light& l = *lights_[i].light;
        const Vec3 forward = l.transform().forward();
        lightPosition[i] = l.type() == LightType::Directional ? Vec4(-forward, 0.0f)
                                                              : Vec4(lights_[i].position, 1.0f);
        lightColour[i] = Vec4(Vec3(l.colour()) * l.intensity(), 1.0f / (l.range() * l.range()));
        lightSpot[i] = l.type() == LightType::Spot
                           ? Vec4(forward, std::cos(glm::radians(l.spotAngle() * 0.5f)))
                           : Vec4(0.0f, 0.0f, 1.0f, -2.0f);
    }
    const std::shared_ptr<Cubemap> environment = settings.environment();

    for (auto& slot : programs_->slots)
        slot.framePrepared = false;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind clockwise seen from the front in this left-handed view.
    GLenum frontFace = GL_CW;
    glFrontFace(frontFace);

    ProgramSlot* current = nullptr;
    const Material* currentMaterial = nullptr;
    const Mesh* currentMesh = nullptr;
    int currentKind = -1;

    const auto submit = [&](const Item& item) {
        const int kind = static_cast<int>(item.material->shader());
        ProgramSlot& slot = programs_->slots[kind];
        if (&slot != current) {
            current = &slot;
            slot.program->use();
            ++stats.stateChanges;
            currentMaterial = nullptr;
            if (!slot.framePrepared) {
                slot.framePrepared = true;
                glUniformMatrix4fv(slot.viewProjection, 1, GL_FALSE,
                                   glm::value_ptr(view.viewProjection));
                glUniform3fv(slot.cameraPosition, 1, glm::value_ptr(view.position));
                glUniform4fv(slot.ambient, 1, glm::value_ptr(settings.ambientLight));
                glUniform1i(slot.fogMode, fogModeCode(settings));
                glUniform4f(slot.fogParams, settings.fogStart, settings.fogEnd, settings.fogDensity,
                            0.0f);
                glUniform4fv(slot.fogColour, 1, glm::value_ptr(settings.fogColour));
                glUniform1i(slot.mainTex, 0);
                glUniform1i(slot.lightmap, 1);
                glUniform1i(slot.cube, 2);
            }
        }
        if (kind != currentKind) {
            currentKind = kind;
            applyBlend(item.material->shader());
        }
        if (item.material != currentMaterial) {
            currentMaterial = item.material;
            ++stats.stateChanges;
            const Material& m = *item.material;
            glUniform4fv(slot.colour, 1, glm::value_ptr(m.colour()));
            glUniform4fv(slot.emission, 1, glm::value_ptr(m.emission()));
            const auto mainTex = m.getTexture("_MainTex");
            glUniform1i(slot.hasMainTex, mainTex ? 1 : 0);
            if (mainTex) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, gpuTexture(*mainTex));
            }
            const Vec2 scale = m.textureScale("_MainTex"), offset = m.textureOffset("_MainTex");
            glUniform4f(slot.mainTexST, scale.x, scale.y, offset.x, offset.y);
            const bool paint = m.shader() == ShaderKind::Paint;
            glUniform4fv(
                slot.specColour, 1,
                glm::value_ptr(m.hasColour("_SpecColor") ? m.getColour("_SpecColor") : Vec4(1.0f)));
            glUniform1f(slot.shininess, m.hasFloat("_Shininess") ? m.getFloat("_Shininess")
                                                                 : (paint ? 48.0f : 0.0f));
            if (paint) {
                const auto cube = m.getCubemap("_Cube");
                glActiveTexture(GL_TEXTURE2);
                glBindTexture(GL_TEXTURE_CUBE_MAP, gpuCubemap(cube ? *cube : *environment));
                const Vec4 reflect = m.hasColour("_ReflectColor") ? m.getColour("_ReflectColor")
                                                                  : Vec4(0.35f, 0.35f, 0.35f, 1.0f);
                glUniform4fv(slot.reflectColour, 1,
                             glm::value_ptr(reflect * settings.reflectionIntensity));
            }
        }
        const GpuMesh& gpu = gpuMesh(*item.mesh);
        if (item.mesh != currentMesh) {
            currentMesh = item.mesh;
            glBindVertexArray(gpu.vertexArray);
            ++stats.stateChanges;
        }
        const Mat4 model = item.renderer->transform().localToWorldMatrix();
        const GLenum wanted = glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW;
        if (wanted != frontFace) {
            frontFace = wanted;
            glFrontFace(frontFace);
        }
        // The per-draw block (see the shader): placement, light counts, baked
        // light, then the chosen lights.
        Vec4 block[kDrawVectors];
        for (int c = 0; c < 4; ++c)
            block[c] = model[c];
        // Normals need the inverse transpose (right under non-uniform scale).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        for (int c = 0; c < 3; ++c)
            block[4 + c] = Vec4(normalMatrix[c], 0.0f);
        int used = 9;
        block[7] = Vec4(0.0f);
        block[8] = Vec4(1.0f, 1.0f, 0.0f, 0.0f);
        if (slot.lit) {
            const Choice lights = chooseLights(*item.renderer);
            const auto put = [&](int at, const int* chosen, int count) {
                for (int k = 0; k < count; ++k) {
                    block[at + 3 * k] = lightPosition[chosen[k]];
                    block[at + 3 * k + 1] = lightColour[chosen[k]];
                    block[at + 3 * k + 2] = lightSpot[chosen[k]];
                }
                if (count > 0)
                    used = at + 3 * count;
            };
            put(kDrawPixelLightsAt, lights.pixel, lights.pixelCount);
            put(kDrawVertexLightsAt, lights.vertex, lights.vertexCount);
            const int mapIndex = item.renderer->lightmapIndex();
            const bool baked = mapIndex >= 0 &&
                               mapIndex < static_cast<int>(settings.lightmaps.size()) &&
                               settings.lightmaps[mapIndex];
            block[7] = Vec4(static_cast<float>(lights.pixelCount),
                            static_cast<float>(lights.vertexCount), baked ? 1.0f : 0.0f, 0.0f);
            if (baked) {
                block[8] = item.renderer->lightmapScaleOffset();
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, gpuTexture(*settings.lightmaps[mapIndex]));
            }
        }
        glUniform4fv(slot.draw, used, glm::value_ptr(block[0]));
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += gpu.indexCount / 3;
    };

    for (const Item& item : opaque_)
        submit(item);
    for (const Item& item : blended_)
        submit(item);

    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
}

}  // namespace engine::detail
