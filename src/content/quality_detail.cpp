/*
 * Watches the engine's quality level and touches the shafts and the far plane only when it
 * changes; the starting -1 lets the first update apply levels from 0 up.
 */
#include "content/quality_detail.h"

#include "effects/screen/sun_shafts.h"
#include "platform/engine/render.h"

namespace content {

void QualityDetail::update() {
    const int level = engine::QualitySettings::level();
    if (level == appliedLevel_)
        return;
    appliedLevel_ = level;
    const bool full = level >= kMediumLevel;
    if (auto* shafts = getComponent<effects::SunShafts>())
        shafts->setEnabled(sceneHasShafts && full);
    if (auto* camera = getComponent<engine::Camera>())
        camera->setClipPlanes(camera->nearClip(), full ? farPlane : kShortSight);
}

}  // namespace content
