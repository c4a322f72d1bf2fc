/*
 * Works out ahead of time which forward shader variants a set of scenes can call for, so that they
 * can be built before a frame needs them. likelyDraws first tallies the lights by layer, then
 * takes each renderer's material through surfaceFeatures. An unlit surface gives one variant; a
 * lit one goes through addLightVariants, which adds a variant for each mix of pixel, vertex and
 * spot lights its layer allows. Results that share a feature key, material and lightmap are
 * merged, so many renderers can end in a single draw.
 */
#include "platform/engine/render/detail/forward_variants.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/scene.h"

namespace engine::detail {
namespace {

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
    // A mode not listed above counts as no fog.
    return 0;
}

// The lights that can reach one layer, whether lit now or not.
struct LayerLights {
    // Lights of any type, intensity or render mode whose culling mask includes the layer.
    int all = 0;
    int suns = 0;  // lit directional lights, which reach everything
    int forcedPixel = 0;
    int forcedVertex = 0;
    bool spot = false;
};

// Gathers the components below the roots of each scene, in scene order. The pointers are borrowed:
// they hold only while the scenes keep those components.
template <class T>
std::vector<T*> everyComponent(const std::vector<const Scene*>& scenes) {
    std::vector<T*> found;
    for (const Scene* scene : scenes) {
        for (const auto& root : scene->roots()) {
            const std::vector<T*> below = root->getComponentsInChildren<T>(true);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

// Counts a light once in each layer its mask names: a mask of binary 101 adds it to layers 0 and 2
// and to no other.
std::array<LayerLights, 32> layerLights(const std::vector<const Scene*>& scenes) {
    std::array<LayerLights, 32> layers{};
    for (const Light* light : everyComponent<Light>(scenes)) {
        for (int layer = 0; layer < 32; ++layer) {
            if ((light->cullingMask() & (1u << layer)) == 0)
                continue;
            LayerLights& l = layers[static_cast<std::size_t>(layer)];
            ++l.all;
            // The comparisons add 0 or 1. A directional light at zero intensity still counts in
            // `all`, but not as a sun, so it does not raise the least number of pixel lights.
            l.suns += light->type() == LightType::Directional && light->intensity() > 0.0f;
            l.forcedPixel += light->renderMode() == LightRenderMode::ForcePixel;
            l.forcedVertex += light->renderMode() == LightRenderMode::ForceVertex;
            l.spot |= light->type() == LightType::Spot;
        }
    }
    return layers;
}

// The light parts a lit surface on a layer with `l` can get (see
// ForwardPass::chooseLights: forced pixel lights, then the brightest up to
// the limit per pixel, the rest per vertex).
void addLightVariants(ForwardFeatures surface, const LayerLights& l, int pixelLimit,
                      std::vector<ForwardFeatures>& out) {
    // Lights forced to vertex can never take a pixel slot.
    const int pixelCapable = l.all - l.forcedVertex;
    // Forced pixel lights may go past the quality limit, but not past the shader's maximum. With 5
    // lights, 1 forced to vertex, 3 forced to pixel and a limit of 2, this is the smaller of the
    // maximum, 4 and 3.
    const int most = std::min(
        {QualitySettings::kMaxPixelLights, pixelCapable, std::max(l.forcedPixel, pixelLimit)});
    // Lit suns reach every surface on the layer, so smaller pixel counts are left out: one sun, a
    // limit of 2 and `most` at 2 give counts 1 and 2. A limit of 0 starts at 0.
    const int least = std::min(most, std::min(l.suns, pixelLimit));
    // Without lights both ends are 0 and just one variant comes out, with no light parts at all.
    for (int pixel = least; pixel <= most; ++pixel) {
        for (const bool vertex : {false, true}) {
            // Lights left over go per vertex; a sun left over always does.
            if (vertex && l.all <= pixel)
                continue;
            // For example, two suns with one pixel slot leave a sun over, so the variant without
            // vertex lights is skipped.
            if (!vertex && l.suns > pixel)
                continue;
            for (const bool spot : {false, true}) {
                // A spot variant needs a spot light on the layer and at least one pixel or vertex
                // part to carry it.
                if (spot && (!l.spot || (pixel == 0 && !vertex)))
                    continue;
                ForwardFeatures f = surface;
                f.pixelLights = pixel;
                f.vertexLights = vertex;
                f.spotLights = spot;
                out.push_back(f);
            }
        }
    }
}

}  // namespace

// A value set on the material wins, even 0, which turns specular off in surfaceFeatures. Without
// one, Paint gets 48 and other shaders get 0.
float shininessOf(const Material& m) {
    return m.hasFloat("_Shininess") ? m.getFloat("_Shininess")
                                    : (m.shader() == ShaderKind::Paint ? 48.0f : 0.0f);
}

// Fills in what does not depend on lights; the light fields keep their defaults for
// addLightVariants to set. `lightmap` is always written: it is -1 unless the surface is lit and
// has a usable lightmap.
ForwardFeatures surfaceFeatures(const MeshRenderer& renderer, const Material& material,
                                const RenderSettings& settings, int& lightmap) {
    ForwardFeatures f;
    f.kind = material.shader();
    f.fogMode = fogModeCode(settings);
    f.mainTexture = material.getTexture("_MainTex") != nullptr;
    lightmap = -1;
    if (f.lit()) {
        f.specular = shininessOf(material) > 0.0f;
        const int map = renderer.lightmapIndex();
        // The range is tested before the entry is read. With two lightmaps, index 2 is refused,
        // and so is an index whose entry is empty.
        if (map >= 0 && map < static_cast<int>(settings.lightmaps.size()) &&
            settings.lightmaps[static_cast<std::size_t>(map)]) {
            lightmap = map;
            f.lightmap = true;
        }
    }
    return f;
}

std::vector<LikelyDraw> likelyDraws(const std::vector<const Scene*>& scenes,
                                    const RenderSettings& settings, int pixelLimit) {
    const std::array<LayerLights, 32> layers = layerLights(scenes);
    // The lightmap index is part of the key because the feature key is made from the features,
    // which hold only whether there is a lightmap, not which one.
    std::map<std::tuple<std::uint32_t, std::uint64_t, int>, LikelyDraw> draws;
    std::vector<ForwardFeatures> found;
    for (const MeshRenderer* renderer : everyComponent<MeshRenderer>(scenes)) {
        const Material* material = renderer->sharedMaterial().get();
        if (!material)
            continue;
        int lightmap = -1;
        const ForwardFeatures surface = surfaceFeatures(*renderer, *material, settings, lightmap);
        found.clear();
        if (surface.lit()) {
            const int layer = renderer->sceneObject().layer();
            // The layer indexes a table of 32 entries, so it must lie between 0 and 31.
            addLightVariants(surface, layers[static_cast<std::size_t>(layer)], pixelLimit, found);
        } else {
            found.push_back(surface);
        }
        for (const ForwardFeatures& f : found)
            draws.emplace(std::tuple(f.key(), material->id(), lightmap),
                          LikelyDraw{f, material, lightmap});
    }
    // Copied in map order, so draws with the same feature key stand next to each other.
    std::vector<LikelyDraw> all;
    all.reserve(draws.size());
    for (const auto& [key, draw] : draws)
        all.push_back(draw);
    return all;
}

}  // namespace engine::detail
