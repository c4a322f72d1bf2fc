#pragma once
// The stereo camera rig: a head (turned by the head tracker) carrying two eye
// cameras an interpupillary distance apart, each drawing into its half of the
// screen through its own asymmetric view volume (its lens centre is off the
// middle of its half), with the world UI drawn into its image and the lens
// correction after it. Both eyes cull once, against a volume that holds both.
// The left eye is the main camera while the rig is active. A pointer on the
// screen meets the world canvases where the lens shows them.

#include <array>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/vr/lens_correction.h"
#include "platform/vr/viewer_profile.h"

namespace vr {

enum class Eye { Left, Right };

class StereoRig final : public engine::Behaviour<StereoRig> {
  public:
    ViewerProfile profile = ViewerProfile::current();
    float nearClip = 0.05f;
    float farClip = 900.0f;
    engine::CameraClear clear = engine::CameraClear::Sky;
    engine::Vec4 background{0.0f, 0.0f, 0.0f, 1.0f};

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // The head object (eyes below it) and the eyes; made at creation.
    engine::SceneObject* head() const { return head_.get(); }
    engine::Camera* eye(Eye which) const;
    LensCorrection* lens(Eye which) const;

    // Puts the eyes and their view volumes in place from the profile (done
    // every frame; call it after changing the profile by hand).
    void applyProfile();

    // Where a screen pixel (top left origin) lands in an eye's picture, as
    // the UI's pointer map wants it; empty off both pictures.
    std::optional<engine::UiSystem::ImagePoint> pointThroughLens(glm::vec2 screenPixels) const;

  private:
    engine::Ref<engine::SceneObject> head_;
    std::array<engine::Ref<engine::Camera>, 2> eyes_;
    std::array<engine::Ref<LensCorrection>, 2> lenses_;
};

// The rig of the scene whose eye is the main camera, if any.
StereoRig* activeRig();

}  // namespace vr
