/*
 * Copies lightmap index and scale-offset from a template's renderers to those of its copy, pairing
 * them by position in the two lists.
 */
#include "gameplay/world/vx_set_lightmaps_manually.h"

#include "platform/engine/render.h"

namespace gameplay {

namespace {
engine::Ref<VX_SetLightmapsManually> instance;
}

VX_SetLightmapsManually& VX_SetLightmapsManually::Instance() {
    // Searching the scene before creating means a component already placed there is used instead
    // of a second one.
    if (!instance)
        instance = engine::runtime().findObjectOfType<VX_SetLightmapsManually>();
    if (!instance) {
        instance =
            &engine::runtime().createObject("SetLightmaps").addComponent<VX_SetLightmapsManually>();
    }
    return *instance;
}

void VX_SetLightmapsManually::AlignLightmaps(const engine::SceneObject& reference,
                                             const engine::SceneObject& target) {
    referenceRenderers_ = reference.getComponentsInChildren<engine::MeshRenderer>(true);
    targetRenderers_ = target.getComponentsInChildren<engine::MeshRenderer>(true);
    // Stops at the shorter list: with 5 and 3 renderers, three pairs are copied and the rest stay
    // untouched.
    const std::size_t count = std::min(referenceRenderers_.size(), targetRenderers_.size());
    for (std::size_t i = 0; i < count; ++i) {
        targetRenderers_[i]->setLightmapIndex(referenceRenderers_[i]->lightmapIndex());
        targetRenderers_[i]->setLightmapScaleOffset(referenceRenderers_[i]->lightmapScaleOffset());
    }
}

}  // namespace gameplay
