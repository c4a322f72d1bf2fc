/*
 * Draws one camera's view with OpenGL in two halves: drawOpaque gathers the lights and visible
 * renderers, sorts them into instanced batches and draws the opaque ones, and drawBlended draws
 * the blended batches that call left behind. drawBlended therefore has to follow drawOpaque for
 * the same view and settings, with the collected items and instances untouched in between. Both
 * send their batches through a Submitter, which skips GL calls whose state is already set. The
 * pass number links the halves: a program prepared under the current number keeps its camera-wide
 * values. warmUp sends invisible draws down the same path, so that programs are built ahead of
 * need.
 */
#include "platform/engine/render/detail/forward_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <tuple>
#include <unordered_map>

#include "platform/engine/render/detail/forward_variants.h"
#include "platform/engine/render/gpu_resources.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/scene_object.h"

namespace engine::detail {
namespace {

// A compiled program, its uniform locations and a record of what those uniforms hold. A GL program
// keeps its uniform values while others are in use, so the record outlives one Submitter and lets
// drawBlended skip values that drawOpaque already sent.
struct ProgramSlot {
    std::unique_ptr<GlProgram> program;
    int draw, viewProjection, mainTexST;
    int colour, emission, mainTex, cameraPosition, ambient, fogParams, fogColour;
    int specColour, shininess, lightmap, lightmapScale, cube, reflectColour, flake;
    bool lit;
    long preparedPass = -1;              // the pass its camera-wide uniforms are set for
    const Material* material = nullptr;  // whose values it holds, in that pass
    std::uint64_t lights = 0;            // which chosen lights its per-draw block holds, then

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

// Blending and depth writes for a shader kind.
void applyBlend(ShaderKind kind) {
    if (kind == ShaderKind::Transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still depth-tested against the opaque ones, but write no depth, so
        // that one of them cannot hide another drawn after it.
        glDepthMask(GL_FALSE);
    } else if (kind == ShaderKind::Additive) {
        glEnable(GL_BLEND);
        // Adds the source to what is there without weighing it by alpha, unlike the case above,
        // where an alpha of 0.25 mixes one quarter new with three quarters old.
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Depth test, culling and winding of the forward draws.
void beginForwardState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind clockwise seen from the front in this left-handed view.
    glFrontFace(GL_CW);
}

void endForwardState() {
    // Leaves known state for whatever draws next. The depth mask matters beyond drawing: with
    // writes off, glClear would not clear the depth buffer either. The winding is reset because
    // the last batch may have been mirrored.
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
}

}  // namespace

// The program variants made so far, by feature key; each is compiled the
// first time a draw or the warm-up needs it.
class ForwardPass::Programs {
  public:
    ProgramSlot& get(const ForwardFeatures& features, std::uint32_t key) {
        // The key has to be features.key(), since a slot found under it is returned without
        // comparing features. If building the program throws, the entry stays null and the next
        // call tries again.
        auto& slot = slots[key];
        if (!slot)
            slot = std::make_unique<ProgramSlot>(features);
        return *slot;
    }
    // Slots live on the heap, so the pointer a Submitter keeps to its current one stays valid when
    // the map grows.
    std::unordered_map<std::uint32_t, std::unique_ptr<ProgramSlot>> slots;
};

// Draws batches in order, changing only the state that differs from the
// batch before.
class ForwardPass::Submitter {
  public:
    // The submitter keeps references to all four arguments, so they have to outlive it. Building
    // it sets the GL state and destroying it resets that state, so two should not be alive at
    // once.
    Submitter(ForwardPass& pass, const CameraView& view, const RenderSettings& settings,
              RenderStats& stats)
        : pass_(pass),
          view_(view),
          settings_(settings),
          stats_(stats),
          environment_(settings.environment()) {
        beginForwardState();
    }
    ~Submitter() { endForwardState(); }
    Submitter(const Submitter&) = delete;

    void draw(const Batch& batch) {
        const Item& item = *batch.first;
        // The null test is needed because currentProgram_ starts at 0, which a real key might
        // equal.
        if (!current_ || item.program != currentProgram_) {
            ProgramSlot& slot = pass_.programs_->get(item.features, item.program);
            current_ = &slot;
            currentProgram_ = item.program;
            slot.program->use();
            ++stats_.stateChanges;
            // Material values are uniforms of one program, so after a switch the same material has
            // to be looked at again. applyMaterial then decides whether this program still holds
            // it.
            currentMaterial_ = nullptr;
            // A program used earlier under the same pass number, for instance by drawOpaque before
            // drawBlended, already has the camera-wide values.
            if (slot.preparedPass != pass_.pass_)
                prepare(slot);
        }
        ProgramSlot& slot = *current_;
        const int kind = static_cast<int>(item.features.kind);
        if (kind != currentKind_) {
            currentKind_ = kind;
            applyBlend(item.features.kind);
        }
        if (item.material != currentMaterial_) {
            currentMaterial_ = item.material;
            ++stats_.stateChanges;
            applyMaterial(slot, *item.material);
        }
        const GpuMesh& gpu = gpuMesh(*item.mesh);
        if (item.mesh != currentMesh_) {
            currentMesh_ = item.mesh;
            glBindVertexArray(gpu.vertexArray);
            ++stats_.stateChanges;
        }
        // Runs for each batch, even when the mesh stays the same, because each batch's instances
        // start at another place in the shared buffer.
        pass_.instances_.pointAt(gpu, batch.instances);
        // A mirroring transform reverses the winding on screen, so the front face is swapped.
        // Otherwise culling would remove the faces turned to the camera and show the inner ones.
        const GLenum wanted = item.mirrored ? GL_CCW : GL_CW;
        if (wanted != frontFace_) {
            frontFace_ = wanted;
            glFrontFace(frontFace_);
        }
        // Unlit programs get neither lights nor a light map. A negative light map index means the
        // renderer has none.
        if (slot.lit) {
            uploadLights(slot, item.lights);
            if (item.lightmap >= 0) {
                bind(1, GL_TEXTURE_2D,
                     [&] { return gpuTexture(*settings_.lightmaps[item.lightmap]); });
            }
        }
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                batch.count);
        ++stats_.drawCalls;
        // A mesh with 36 indices drawn 5 times counts 36 / 3 * 5 = 60 triangles, but a single draw
        // call.
        stats_.triangles += static_cast<long>(gpu.indexCount / 3) * batch.count;
    }

  private:
    // What a texture unit holds in this pass (0 main, 1 light map, 2 cube).
    // A texture's first upload binds it on the active unit, so the unit is
    // made active before the texture is looked up.
    template <class Name>
    void bind(int unit, GLenum target, const Name& gpuName) {
        if (unit != activeUnit_) {
            activeUnit_ = unit;
            glActiveTexture(GL_TEXTURE0 + unit);
        }
        const GLuint texture = gpuName();
        // One remembered name per unit is enough because each unit is used with a single target:
        // 2-D textures on 0 and 1, the cube map on 2.
        if (bound_[unit] == texture)
            return;
        bound_[unit] = texture;
        glBindTexture(target, texture);
    }

    // Camera-wide values, once per program and pass.
    void prepare(ProgramSlot& slot) {
        slot.preparedPass = pass_.pass_;
        // Forgetting the material makes its values go out again in each new pass. They may have
        // changed since, and the reflection colour also contains a setting. Within one pass, a
        // change to a material the program already holds is not sent.
        slot.material = nullptr;
        // No real key has all bits set, since Choice::key() fills at most 56. Zero would not do as
        // the mark, because it is the key of a draw without lights, whose block would then not be
        // sent.
        slot.lights = ~std::uint64_t{0};
        glUniformMatrix4fv(slot.viewProjection, 1, GL_FALSE, glm::value_ptr(view_.viewProjection));
        glUniform3fv(slot.cameraPosition, 1, glm::value_ptr(view_.position));
        glUniform4fv(slot.ambient, 1, glm::value_ptr(settings_.ambientLight));
        glUniform4f(slot.fogParams, settings_.fogStart, settings_.fogEnd, settings_.fogDensity,
                    0.0f);
        glUniform4fv(slot.fogColour, 1, glm::value_ptr(settings_.fogColour));
        glUniform1i(slot.mainTex, 0);
        glUniform1i(slot.lightmap, 1);
        glUniform1f(slot.lightmapScale, settings_.lightmapScale);
        glUniform1i(slot.cube, 2);
    }

    // A material's values, uploaded only when the program holds another's.
    void applyMaterial(ProgramSlot& slot, const Material& m) {
        // Textures are bound before the early return below because they belong to the texture
        // units, not to the program. If program A draws material M, B draws N and A draws M again,
        // A's uniforms still hold M's values but the units may hold N's textures.
        const auto mainTex = m.getTexture("_MainTex");
        if (mainTex)
            bind(0, GL_TEXTURE_2D, [&] { return gpuTexture(*mainTex); });
        const bool paint = m.shader() == ShaderKind::Paint || m.shader() == ShaderKind::CarPaint;
        if (paint) {
            const auto cube = m.getCubemap("_Cube");
            // A paint material without a cube map of its own reflects the environment of the
            // settings.
            bind(2, GL_TEXTURE_CUBE_MAP, [&] { return gpuCubemap(cube ? *cube : *environment_); });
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
        // A negative location means that this program variant does not have the uniform, so the
        // lookups in the material are skipped.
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
                         glm::value_ptr(reflect * settings_.reflectionIntensity));
        }
        if (slot.flake >= 0) {
            glUniform4f(slot.flake, m.getFloat("_Flake"),
                        m.hasFloat("_FlakeScale") ? m.getFloat("_FlakeScale") : 300.0f, 0.0f, 0.0f);
        }
    }

    // The per-draw block (see the shader): the vertex light count, then the
    // chosen lights; sent only when the program holds other lights.
    void uploadLights(ProgramSlot& slot, const Choice& lights) {
        // The key names lights by their index in lights_, so equal keys mean equal values only
        // within one pass. prepare() resets the stored key when a new pass begins.
        const std::uint64_t key = lights.key();
        if (slot.lights == key)
            return;
        slot.lights = key;
        Vec4 block[kDrawVectors];
        // Only the vertex light count is sent. The number of pixel lights is part of the program's
        // features, so each count has its own variant.
        block[0] = Vec4(0.0f, static_cast<float>(lights.vertexCount), 0.0f, 0.0f);
        int used = 1;
        // Each light takes three vectors: position, colour and spot. The light k = 2 fills at + 6
        // to at + 8. The end of the last range filled becomes the length to upload, so the vertex
        // lights are put second and their range has to lie behind the pixel lights. Without any
        // lights, just block[0] is sent.
        const auto put = [&](int at, const int* chosen, int count) {
            for (int k = 0; k < count; ++k) {
                block[at + 3 * k] = pass_.lightPosition_[chosen[k]];
                block[at + 3 * k + 1] = pass_.lightColour_[chosen[k]];
                block[at + 3 * k + 2] = pass_.lightSpot_[chosen[k]];
            }
            if (count > 0)
                used = at + 3 * count;
        };
        put(kDrawPixelLightsAt, lights.pixel, lights.pixelCount);
        put(kDrawVertexLightsAt, lights.vertex, lights.vertexCount);
        glUniform4fv(slot.draw, used, glm::value_ptr(block[0]));
    }

    ForwardPass& pass_;
    const CameraView& view_;
    const RenderSettings& settings_;
    RenderStats& stats_;
    // A shared pointer of its own keeps the environment alive while the submitter draws.
    const std::shared_ptr<Cubemap> environment_;
    // These start at values that make the first draw set everything, whatever earlier code left
    // bound. frontFace_ is the exception: it starts at the winding beginForwardState() has just
    // set, and has to stay equal to it.
    ProgramSlot* current_ = nullptr;
    std::uint32_t currentProgram_ = 0;
    const Material* currentMaterial_ = nullptr;
    const Mesh* currentMesh_ = nullptr;
    int currentKind_ = -1;
    GLenum frontFace_ = GL_CW;
    GLuint bound_[3] = {0, 0, 0};
    int activeUnit_ = -1;
};

// Packs both counts and then the light numbers, 4 bits each, into one value. Pixel lights 2 and 0
// with vertex light 5 give 0x21205: counts 2 and 1, then 2, 0 and 5. The counts come first so that
// the same lights split differently get different keys. Array entries beyond the counts are not
// read and may be unset.
std::uint64_t ForwardPass::Choice::key() const {
    static_assert(kMaxFrameLights <= 16, "a light's number has 4 bits");
    static_assert(QualitySettings::kMaxPixelLights + kMaxVertexLights <= 12,
                  "the chosen lights fit in 48 bits");
    std::uint64_t k = static_cast<std::uint64_t>(pixelCount);
    k = (k << 4) | static_cast<std::uint64_t>(vertexCount);
    for (int i = 0; i < pixelCount; ++i)
        k = (k << 4) | static_cast<std::uint64_t>(pixel[i]);
    for (int i = 0; i < vertexCount; ++i)
        k = (k << 4) | static_cast<std::uint64_t>(vertex[i]);
    return k;
}

ForwardPass::ForwardPass() : programs_(std::make_unique<Programs>()) {}

// Defined here because destroying the unique_ptr needs the complete Programs class, which the
// header only declares.
ForwardPass::~ForwardPass() = default;

void ForwardPass::collectLights(const CameraView& view, const Renderer& scene) {
    lights_.clear();
    for (const Light* light : scene.lights()) {
        // Lights that are switched off this way are dropped before the limit below, so they take
        // no place from others.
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
        // The limit keeps light numbers within the 4 bits of Choice::key() and within the fixed
        // candidate array in chooseLights().
        lights_.resize(kMaxFrameLights);
    }
}

void ForwardPass::collectItems(const CameraView& view, const Renderer& scene,
                               const RenderSettings& settings, RenderStats& stats) {
    opaque_.clear();
    blended_.clear();
    visible_.clear();
    const std::uint32_t mask = view.camera->cullingMask();
    // Cameras with the same shared planes and mask in one frame (the eyes of
    // a stereo rig) take the first one's culling as it is.
    const auto& shared = view.camera->sharedCulling();
    const bool reuse = shared && sharedCulling_.valid && sharedCulling_.planes == *shared &&
                       sharedCulling_.mask == mask;
    // The first camera with these planes and mask starts a new record, and the loop below fills
    // it. A camera without shared planes leaves the record alone.
    if (shared && !reuse) {
        sharedCulling_ = {true, *shared, mask, {}};
    }
    const std::vector<MeshRenderer*>& candidates =
        reuse ? sharedCulling_.passed : scene.meshRenderers();
    // With a reused list, only the visibility tests are skipped: distance, features and lights are
    // still worked out for this camera. The null checks are skipped too, so listed renderers must
    // still have their material and mesh. The list does not grow while it is being walked, since
    // additions happen only when it is not reused.
    for (MeshRenderer* renderer : candidates) {
        Material* material = renderer->sharedMaterial().get();
        const Mesh* mesh = renderer->mesh();
        const Bounds bounds = renderer->worldBounds();
        if (!reuse) {
            if (!material || !mesh || mesh->triangleCount() == 0)
                continue;
            // The layer is a bit number: layer 3 is seen when the mask contains 1 << 3 = 8.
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
        item.model = renderer->transform().localToWorldMatrix();
        // A negative determinant means an odd number of mirrored axes: scale (-1, 1, 1) gives -1,
        // while (-1, -1, 1) gives 1 and keeps the winding.
        item.mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
        item.distance = glm::length(bounds.center - view.position);
        ForwardFeatures& f = item.features;
        f = surfaceFeatures(*renderer, *material, settings, item.lightmap);
        if (f.lit()) {
            // The chosen lights decide which program variant is needed, so they have to be filled
            // in before the key is taken below. One spot light among them is enough to ask for the
            // spot variant.
            item.lights = chooseLights(*renderer, bounds);
            f.pixelLights = item.lights.pixelCount;
            f.vertexLights = item.lights.vertexCount > 0;
            for (int k = 0; k < item.lights.pixelCount; ++k)
                f.spotLights |= lights_[item.lights.pixel[k]].spot;
            for (int k = 0; k < item.lights.vertexCount; ++k)
                f.spotLights |= lights_[item.lights.vertex[k]].spot;
        }
        item.program = f.key();
        (material->isBlended() ? blended_ : opaque_).push_back(item);
    }
}

void ForwardPass::makeBatches() {
    // What must be equal for two renderers to share a draw.
    const auto together = [](const Item& i) {
        // The queue stands first so that sorting by this tuple keeps render queues in order. The
        // light key is included because a draw has a single light block for all its instances.
        return std::tuple(i.material->renderQueue(), i.program, i.material->id(), i.mesh,
                          i.lightmap, i.mirrored, i.lights.key());
    };
    const auto group = [&](const std::vector<Item>& items, std::vector<Batch>& batches) {
        batches.clear();
        for (std::size_t i = 0; i < items.size();) {
            // Takes the longest run of matching neighbours: keys A A B A give batches of 2, 1 and
            // 1. The items must already be sorted, and their vector must not change until the
            // batches are drawn, since each batch points into it.
            std::size_t end = i + 1;
            while (end < items.size() && together(items[end]) == together(items[i]))
                ++end;
            // The first item's distance is the nearest one only for opaque items, which are sorted
            // that way. In blended batches it is the farthest, and nothing here sorts by it.
            batches.push_back({&items[i], static_cast<int>(end - i), items[i].distance, 0});
            i = end;
        }
    };
    // Opaque: like with like, nearest first within each batch; then the
    // batches by program, the nearest batch first.
    std::sort(opaque_.begin(), opaque_.end(), [&](const Item& a, const Item& b) {
        const auto ka = together(a), kb = together(b);
        return ka != kb ? ka < kb : a.distance < b.distance;
    });
    group(opaque_, opaqueBatches_);
    // Going by program keeps program switches few, and near batches first let the depth test
    // reject more of what lies behind them. The order by material and mesh from the first sort
    // gives way to distance here.
    std::stable_sort(opaqueBatches_.begin(), opaqueBatches_.end(),
                     [](const Batch& a, const Batch& b) {
                         const Item& x = *a.first;
                         const Item& y = *b.first;
                         return std::tuple(x.material->renderQueue(), x.program, a.nearest) <
                                std::tuple(y.material->renderQueue(), y.program, b.nearest);
                     });
    // Blended: back to front; only neighbours that match share a draw.
    std::stable_sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue() != b.material->renderQueue()) {
            return a.material->renderQueue() < b.material->renderQueue();
        }
        // Farther items have to be drawn first for blending to come out right. At distances 9, 5
        // and 2, the outer two stay separate draws even if they match, when the middle one
        // differs, because joining them would break the order.
        return a.distance > b.distance;
    });
    group(blended_, blendedBatches_);

    instances_.clear();
    // Opaque and blended instances share one upload, which is why drawBlended needs no upload of
    // its own. A batch stores just its first instance number and a count, so its items have to be
    // added one after another. Items without a light map get scale 1 and offset 0.
    for (std::vector<Batch>* batches : {&opaqueBatches_, &blendedBatches_}) {
        for (Batch& batch : *batches) {
            batch.instances = -1;
            for (int k = 0; k < batch.count; ++k) {
                const Item& item = batch.first[k];
                const int n = instances_.add(item.model, item.lightmap >= 0
                                                             ? item.renderer->lightmapScaleOffset()
                                                             : Vec4(1.0f, 1.0f, 0.0f, 0.0f));
                if (k == 0)
                    batch.instances = n;
            }
        }
    }
    instances_.upload();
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
        // The point of the box closest to the light. For a light inside the box this is the
        // light's own position, so a large object is judged by its best-lit part and not by its
        // centre.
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
        // Forced lights ignore the quality limit but count towards it. With a limit of 2 and one
        // forced light, one automatic light becomes a pixel light and the next goes to the vertex
        // lights.
        const bool pixel = cand.mode == LightRenderMode::ForcePixel ||
                           (cand.mode == LightRenderMode::Auto && choice.pixelCount < pixelLimit);
        // The array size is a hard limit even for forced lights, and those beyond it fall back to
        // vertex lights. Once both arrays are full, the remaining lights are dropped, the least
        // important last in each group.
        if (pixel && choice.pixelCount < QualitySettings::kMaxPixelLights) {
            choice.pixel[choice.pixelCount++] = cand.index;
        } else if (choice.vertexCount < kMaxVertexLights) {
            choice.vertex[choice.vertexCount++] = cand.index;
        }
    }
    return choice;
}

// Entry i describes lights_[i], so this has to run after collectLights() has settled the order and
// number of lights.
void ForwardPass::fillFrameLights() {
    for (std::size_t i = 0; i < lights_.size(); ++i) {
        const Light& l = *lights_[i].light;
        const Vec3 forward = l.transform().forward();
        // The fourth component tells the kinds apart: 0 marks a direction towards the light, 1 a
        // position.
        lightPosition_[i] = l.type() == LightType::Directional ? Vec4(-forward, 0.0f)
                                                               : Vec4(lights_[i].position, 1.0f);
        // The fourth component is the inverse squared range: a range of 10 gives 0.01, so the
        // squared distance times it reaches 1 at the edge of the range.
        lightColour_[i] = Vec4(Vec3(l.colour()) * l.intensity(), 1.0f / (l.range() * l.range()));
        // A spot stores the cosine of half its cone: 60 degrees gives cos 30, about 0.87. For
        // other lights, -2 lies below any cosine, so no direction falls outside the cone.
        lightSpot_[i] = l.type() == LightType::Spot
                            ? Vec4(forward, std::cos(glm::radians(l.spotAngle() * 0.5f)))
                            : Vec4(0.0f, 0.0f, 1.0f, -2.0f);
    }
}

void ForwardPass::drawOpaque(const CameraView& view, const Renderer& scene,
                             const RenderSettings& settings, RenderStats& stats) {
    // A new number makes the values stored in all programs count as outdated, so each program is
    // prepared again on its first use. collectItems() needs the lights collected first, and
    // makeBatches() needs the items.
    ++pass_;
    collectLights(view, scene);
    fillFrameLights();
    collectItems(view, scene, settings, stats);
    makeBatches();
    Submitter submitter(*this, view, settings, stats);
    // A software rasteriser starts on its draws only when they are flushed.
    // Handed over in parts, its threads shade the first opaque draws while
    // the rest are still being set up, instead of waiting for all of them.
    constexpr int kDrawsPerFlush = 8;
    int drawn = 0;
    for (const Batch& batch : opaqueBatches_) {
        submitter.draw(batch);
        // With 20 batches this flushes after the 8th and the 16th, and the last 4 wait for a later
        // flush.
        if (++drawn % kDrawsPerFlush == 0)
            glFlush();
    }
}

void ForwardPass::warmUp(const std::vector<LikelyDraw>& draws, const RenderSettings& settings) {
    // One triangle of no area: it touches no pixel.
    Mesh nothing("warm-up");
    nothing.setData(std::vector<Vec3>(3, Vec3(0.0f)), std::vector<Vec3>(3, Vec3(0.0f, 1.0f, 0.0f)),
                    std::vector<Vec2>(3, Vec2(0.0f)), {0, 1, 2});
    // Programs prepared here hold the values of an empty camera. The next drawOpaque raises the
    // number again and so replaces them.
    ++pass_;
    lightPosition_[0] = lightColour_[0] = lightSpot_[0] = Vec4(0.0f);
    // This overwrites the instances that waiting blended batches refer to, so warmUp must not run
    // between drawOpaque and drawBlended.
    instances_.clear();
    instances_.add(Mat4(1.0f), Vec4(1.0f, 1.0f, 0.0f, 0.0f));
    instances_.upload();
    // Both locals are declared before the submitter, which refers to them until it is destroyed.
    // The counts gathered here are thrown away.
    RenderStats unseen;
    const CameraView nowhere{};
    Submitter submitter(*this, nowhere, settings, unseen);
    for (const LikelyDraw& draw : draws) {
        Item item{};
        item.material = draw.material;
        item.mesh = &nothing;
        item.features = draw.features;
        item.program = draw.features.key();
        item.lightmap = draw.lightmap;
        // Light number 0 in every slot the program reads.
        item.lights.pixelCount = draw.features.pixelLights;
        item.lights.vertexCount = draw.features.vertexLights ? 1 : 0;
        std::fill(std::begin(item.lights.pixel), std::end(item.lights.pixel), 0);
        std::fill(std::begin(item.lights.vertex), std::end(item.lights.vertex), 0);
        // The batch points at the local item, which is enough because draw() finishes with it
        // before returning. Instance 0 is the single one added above.
        submitter.draw({&item, 1, 0.0f, 0});
    }
}

void ForwardPass::drawBlended(const CameraView& view, const RenderSettings& settings,
                              RenderStats& stats) {
    // A fresh submitter remembers no bindings, so other passes may change GL state between the two
    // halves. The pass number is not raised, so programs prepared by drawOpaque keep their
    // camera-wide values.
    Submitter submitter(*this, view, settings, stats);
    for (const Batch& batch : blendedBatches_)
        submitter.draw(batch);
}

}  // namespace engine::detail
