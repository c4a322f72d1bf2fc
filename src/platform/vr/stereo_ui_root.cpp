/*
 * Holds a world canvas at a set offset from the rig's own transform, so turning the head leaves it
 * where it is. Everything goes through place, which does nothing without a rig.
 */
#include "platform/vr/stereo_ui_root.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_builders.h"
#include "platform/vr/stereo_rig.h"

namespace vr {

void StereoUiRoot::awake() {
    canvas_ = getComponent<engine::Canvas>();
    place();
}

void StereoUiRoot::lateUpdate() {
    place();
}

void StereoUiRoot::place() {
    if (!rig)
        return;
    const engine::Transform& body = rig->transform();
    engine::Transform& own = transform();
    own.setPosition(body.position() + body.forward() * distance + body.up() * height);
    own.setRotation(body.rotation());
    const auto* rect = getComponent<engine::RectTransform>();
    // A canvas 1280 units wide shown 2.4 across gets a scale of 0.001875; the fallback of 1 avoids
    // dividing by zero.
    const float units = rect && rect->sizeDelta.x > 0.0f ? rect->sizeDelta.x : 1.0f;
    own.setLocalScale(engine::Vec3(width / units));
}

StereoUiRoot& createStereoUiRoot(std::string name, StereoRig* rig, glm::vec2 referenceSize) {
    engine::Canvas& canvas = engine::createCanvas(std::move(name));
    canvas.mode = engine::CanvasMode::WorldSpace;
    canvas.getComponent<engine::RectTransform>()->sizeDelta = referenceSize;
    auto& root = canvas.sceneObject().addComponent<StereoUiRoot>();
    root.rig = rig;
    // The rig is set only after addComponent, so the canvas is placed here.
    root.place();
    return root;
}

}  // namespace vr
