/*
 * Keeps one instance through a static reference that the first awake claims.
 */
#include "effects/scenery/vx_watermark.h"

namespace effects {

void VX_Watermark::awake() {
    if (instance_) {
        engine::runtime().destroy(sceneObject());
        return;
    }
    instance_ = this;
    engine::runtime().dontDestroyOnLoad(sceneObject());
}

}  // namespace effects
