#include "platform/engine/render/detail/forward_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <tuple>
#include <unordered_map>

#include "platform/engine/render/gpu_resources.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/scene_object.h"

namespace engine::detail {
namespace {

struct ProgramSlot {
    std::unique_ptr<GlProgram> program;
    int draw, viewProjection, mainTexST;
    int colour, emission, mainTex, cameraPosition, ambient, fogParams, fogColour;
    int specColour, shininess, lightmap, lightmapScale, cube, reflectColour, flake;
    bool lit;
    long preparedPass = -1;              // the pass its camera-wide uniforms are set for
    const Material* material = nullptr;  // whose values it holds, in that pass

    explicit ProgramSlot(const ForwardFeatures& features)
        : program(std::make_unique<GlProgram>(
              std::string("forward/") + shaderKindName(features.kind),
              forwardVertexSource(features), forwardFragmentSource(features))),
          lit(features.lit()) {
        GlProgram& p = *program;
        draw = p.uniform("uDraw[0]");
        viewProjection = p.uniform("uViewProjection");
        mainTexST = p.uniform("uMainTexST");
        colour = p.uniform("uColour");
        emission = p.uniform("uEmission");
        mainTex = p.uniform("uMainTex");
        cameraPosition = p.uniform("uCameraPosition");
        ambient = p.uniform("uAmbient");
        fogParams = p.uniform("uFogParams");
        fogColour = p.uniform("uFogColour");
        specColour = p.uniform("uSpecColour");
        shininess = p.uniform("uShininess");
        lightmap = p.uniform("uLightmap");
        lightmapScale = p.uniform("uLightmapScale");
        cube = p.uniform("uCube");
        reflectColour = p.uniform("uReflectColour");
        flake = p.uniform("uFlake");
    }
};

float shininessOf(const Material& m) {
    return m.hasFloat("_Shininess") ? m.getFloat("_Shininess")
                                    : (m.shader() == ShaderKind::Paint ? 48.0f : 0.0f);
}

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

// The program variants made so far, by feature key; each is compiled the
// first time a draw needs it.
class ForwardPass::Programs {
  public:
    ProgramSlot& get(const ForwardFeatures& features, std::uint32_t key) {
        auto& slot = slots[key];
        if (!slot)
            slot = std::make_unique<ProgramSlot>(features);
        return *slot;
    }
    std::unordered_map<std::uint32_t, std::unique_ptr<ProgramSlot>> slots;
    long pass = 0;
};

ForwardPass::ForwardPass() : programs_(std::make_unique<Programs>()) {}

ForwardPass::~ForwardPass() = default;

void ForwardPass::collectLights(const CameraView& view, const Renderer& scene) {
    lights_.clear();
    for (const Light* light : scene.lights()) {
        if (light->intensity() <= 0.0f)
            continue;
        lights_.push_back({light, light->transform().position(), light->cullingMask(),
                           light->type() == LightType::Spot});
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

void ForwardPass::collectItems(const CameraView& view, const Renderer& scene,
                               const RenderSettings& settings, RenderStats& stats) {
    opaque_.clear();
    blended_.clear();
    visible_.clear();
    const std::uint32_t mask = view.camera->cullingMask();
    const int fogMode = fogModeCode(settings);
    // Cameras with the same shared planes and mask in one frame (the eyes of
    // a stereo rig) take the first one's culling as it is.
    const auto& shared = view.camera->sharedCulling();
    const bool reuse = shared && sharedCulling_.valid && sharedCulling_.planes == *shared &&
                       sharedCulling_.mask == mask;
    if (shared && !reuse) {
        sharedCulling_ = {true, *shared, mask, {}};
    }
    const std::vector<MeshRenderer*>& candidates =
        reuse ? sharedCulling_.passed : scene.meshRenderers();
    for (MeshRenderer* renderer : candidates) {
        Material* material = renderer->sharedMaterial().get();
        const Mesh* mesh = renderer->mesh();
        const Bounds bounds = renderer->worldBounds();
        if (!reuse) {
            if (!material || !mesh || mesh->triangleCount() == 0)
                continue;
            if ((mask & (1u << renderer->sceneObject().layer())) == 0)
                continue;
            if (!frustumOverlaps(view.frustum, bounds)) {
                ++stats.culledRenderers;
                continue;
            }
            if (shared)
                sharedCulling_.passed.push_back(renderer);
        }
        ++stats.visibleRenderers;
        visible_.push_back(renderer);
        Item item{};
        item.renderer = renderer;
        item.material = material;
        item.mesh = mesh;
        item.distance = glm::length(bounds.center - view.position);
        ForwardFeatures& f = item.features;
        f.kind = material->shader();
        f.fogMode = fogMode;
        f.mainTexture = material->getTexture("_MainTex") != nullptr;
        if (f.lit()) {
            item.lights = chooseLights(*renderer, bounds);
            f.pixelLights = item.lights.pixelCount;
            f.vertexLights = item.lights.vertexCount > 0;
            for (int k = 0; k < item.lights.pixelCount; ++k)
                f.spotLights |= lights_[item.lights.pixel[k]].spot;
            for (int k = 0; k < item.lights.vertexCount; ++k)
                f.spotLights |= lights_[item.lights.vertex[k]].spot;
            f.specular = shininessOf(*material) > 0.0f;
            const int map = renderer->lightmapIndex();
            if (map >= 0 && map < static_cast<int>(settings.lightmaps.size()) &&
                settings.lightmaps[map]) {
                item.lightmap = map;
                f.lightmap = true;
            }
        }
        item.program = f.key();
        (material->isBlended() ? blended_ : opaque_).push_back(item);
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        const auto order = [](const Item& i) {
            return std::tuple(i.material->renderQueue(), i.program, i.material->id(), i.mesh);
        };
        return order(a) < order(b);
    });
    std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue() != b.material->renderQueue()) {
            return a.material->renderQueue() < b.material->renderQueue();
        }
        return a.distance > b.distance;
    });
}

ForwardPass::Choice ForwardPass::chooseLights(const MeshRenderer& renderer,
                                              const Bounds& bounds) const {
    struct Candidate {
        int index;
        float importance;
        LightRenderMode mode;
    };
    Candidate candidates[kMaxFrameLights];
    int count = 0;
    const std::uint32_t layerBit = 1u << renderer.sceneObject().layer();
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

void ForwardPass::fillFrameLights() {
    for (std::size_t i = 0; i < lights_.size(); ++i) {
        const Light& l = *lights_[i].light;
        const Vec3 forward = l.transform().forward();
        lightPosition_[i] = l.type() == LightType::Directional ? Vec4(-forward, 0.0f)
                                                               : Vec4(lights_[i].position, 1.0f);
        lightColour_[i] = Vec4(Vec3(l.colour()) * l.intensity(), 1.0f / (l.range() * l.range()));
        lightSpot_[i] = l.type() == LightType::Spot
                            ? Vec4(forward, std::cos(glm::radians(l.spotAngle() * 0.5f)))
                            : Vec4(0.0f, 0.0f, 1.0f, -2.0f);
    }
}

void ForwardPass::draw(const CameraView& view, const Renderer& scene,
                       const RenderSettings& settings, RenderStats& stats) {
    collectLights(view, scene);
    fillFrameLights();
    collectItems(view, scene, settings, stats);
    const std::shared_ptr<Cubemap> environment = settings.environment();
    const long pass = ++programs_->pass;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind clockwise seen from the front in this left-handed view.
    GLenum frontFace = GL_CW;
    glFrontFace(frontFace);

    ProgramSlot* current = nullptr;
    std::uint32_t currentProgram = 0;
    const Material* currentMaterial = nullptr;
    const Mesh* currentMesh = nullptr;
    int currentKind = -1;
    // What each texture unit holds in this pass (0 main, 1 light map, 2 cube).
    // A texture's first upload binds it on the active unit, so the unit is
    // made active before the texture is looked up.
    GLuint bound[3] = {0, 0, 0};
    int activeUnit = -1;
    const auto bind = [&](int unit, GLenum target, const auto& gpuName) {
        if (unit != activeUnit) {
            activeUnit = unit;
            glActiveTexture(GL_TEXTURE0 + unit);
        }
        const GLuint texture = gpuName();
        if (bound[unit] == texture)
            return;
        bound[unit] = texture;
        glBindTexture(target, texture);
    };

    // Camera-wide values, once per program and pass.
    const auto prepare = [&](ProgramSlot& slot) {
        slot.preparedPass = pass;
        slot.material = nullptr;
        glUniformMatrix4fv(slot.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
        glUniform3fv(slot.cameraPosition, 1, glm::value_ptr(view.position));
        glUniform4fv(slot.ambient, 1, glm::value_ptr(settings.ambientLight));
        glUniform4f(slot.fogParams, settings.fogStart, settings.fogEnd, settings.fogDensity, 0.0f);
        glUniform4fv(slot.fogColour, 1, glm::value_ptr(settings.fogColour));
        glUniform1i(slot.mainTex, 0);
        glUniform1i(slot.lightmap, 1);
        glUniform1f(slot.lightmapScale, settings.lightmapScale);
        glUniform1i(slot.cube, 2);
    };
    // A material's values, uploaded only when the program holds another's.
    const auto applyMaterial = [&](ProgramSlot& slot, const Material& m) {
        const auto mainTex = m.getTexture("_MainTex");
        if (mainTex)
            bind(0, GL_TEXTURE_2D, [&] { return gpuTexture(*mainTex); });
        const bool paint = m.shader() == ShaderKind::Paint || m.shader() == ShaderKind::CarPaint;
        if (paint) {
            const auto cube = m.getCubemap("_Cube");
            bind(2, GL_TEXTURE_CUBE_MAP, [&] { return gpuCubemap(cube ? *cube : *environment); });
        }
        if (slot.material == &m)
            return;
        slot.material = &m;
        glUniform4fv(slot.colour, 1, glm::value_ptr(m.colour()));
        glUniform4fv(slot.emission, 1, glm::value_ptr(m.emission()));
        if (mainTex) {
            const Vec2 scale = m.textureScale("_MainTex"), offset = m.textureOffset("_MainTex");
            glUniform4f(slot.mainTexST, scale.x, scale.y, offset.x, offset.y);
        }
        if (slot.specColour >= 0) {
            glUniform4fv(
                slot.specColour, 1,
                glm::value_ptr(m.hasColour("_SpecColor") ? m.getColour("_SpecColor") : Vec4(1.0f)));
            glUniform1f(slot.shininess, shininessOf(m));
        }
        if (paint) {
            const Vec4 reflect = m.hasColour("_ReflectColor") ? m.getColour("_ReflectColor")
                                                              : Vec4(0.35f, 0.35f, 0.35f, 1.0f);
            glUniform4fv(slot.reflectColour, 1,
                         glm::value_ptr(reflect * settings.reflectionIntensity));
        }
        if (slot.flake >= 0) {
            glUniform4f(slot.flake, m.getFloat("_Flake"),
                        m.hasFloat("_FlakeScale") ? m.getFloat("_FlakeScale") : 300.0f, 0.0f, 0.0f);
        }
    };

    const auto submit = [&](const Item& item) {
        if (!current || item.program != currentProgram) {
            ProgramSlot& slot = programs_->get(item.features, item.program);
            current = &slot;
            currentProgram = item.program;
            slot.program->use();
            ++stats.stateChanges;
            currentMaterial = nullptr;
            if (slot.preparedPass != pass)
                prepare(slot);
        }
        ProgramSlot& slot = *current;
        const int kind = static_cast<int>(item.features.kind);
        if (kind != currentKind) {
            currentKind = kind;
            applyBlend(item.features.kind);
        }
        if (item.material != currentMaterial) {
            currentMaterial = item.material;
            ++stats.stateChanges;
            applyMaterial(slot, *item.material);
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
            const Choice& lights = item.lights;
            const auto put = [&](int at, const int* chosen, int count) {
                for (int k = 0; k < count; ++k) {
                    block[at + 3 * k] = lightPosition_[chosen[k]];
                    block[at + 3 * k + 1] = lightColour_[chosen[k]];
                    block[at + 3 * k + 2] = lightSpot_[chosen[k]];
                }
                if (count > 0)
                    used = at + 3 * count;
            };
            put(kDrawPixelLightsAt, lights.pixel, lights.pixelCount);
            put(kDrawVertexLightsAt, lights.vertex, lights.vertexCount);
            block[7].y = static_cast<float>(lights.vertexCount);
            if (item.lightmap >= 0) {
                block[8] = item.renderer->lightmapScaleOffset();
                bind(1, GL_TEXTURE_2D,
                     [&] { return gpuTexture(*settings.lightmaps[item.lightmap]); });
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
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
}

}  // namespace engine::detail
