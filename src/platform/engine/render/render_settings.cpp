/*
 * Finds the look the scene is drawn with and the cube its paint reflects. The sky cube is kept
 * between calls and rebuilt only when one of the three sky colours differs from those it was made
 * with.
 */
#include "platform/engine/render/render_settings.h"

#include "platform/engine/engine.h"

namespace engine {

const RenderSettings& RenderSettings::active() {
    if (Engine::exists()) {
        if (auto* found = Engine::current().findObjectOfType<RenderSettings>()) {
            if (found->enabled())
                return *found;
        }
    }
    // One shared object, made at the first call that needs it, so its sky cube is kept as well.
    static const RenderSettings defaults;
    return defaults;
}

std::shared_ptr<Cubemap> RenderSettings::environment() const {
    if (reflectionCube)
        return reflectionCube;
    const bool stale = !skyCube_ || skyCubeColours_[0] != skyTop ||
                       skyCubeColours_[1] != skyHorizon || skyCubeColours_[2] != skyGround;
    if (stale) {
        constexpr int kSkyCubeSize = 32;
        // A new cube, not the old one repainted: holders of the earlier pointer keep a valid cube.
        skyCube_ = std::make_shared<Cubemap>(
            Cubemap::gradient(kSkyCubeSize, skyTop, skyHorizon, skyGround));
        skyCubeColours_[0] = skyTop;
        skyCubeColours_[1] = skyHorizon;
        skyCubeColours_[2] = skyGround;
    }
    return skyCube_;
}

}  // namespace engine
