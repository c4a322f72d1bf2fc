/*
 * Makes a head object with two side-by-side eye cameras under it and keeps them fitted to a viewer
 * profile. Creation happens once in awake; applyProfile then runs every frame, placing the eyes
 * and working out one culling volume for both. While the rig is enabled, the UI's pointer map goes
 * the other way, from a screen pixel back to a point in an eye's image, using the same profile and
 * nose signs.
 */
#include "platform/vr/stereo_rig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/host/screen.h"
#include "platform/engine/render/frustum.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/vr/lens.h"

namespace vr {
namespace {

constexpr std::array<const char*, 2> kEyeNames{"Left Eye", "Right Eye"};
// +1: the nose is to the right of the left eye.
constexpr std::array<float, 2> kTowardsNose{1.0f, -1.0f};
// The shared culling volume starts this far behind the head, so that a rig
// moved after its planes were made (a camera following a fast car) still
// finds everything near the edges of view.
constexpr float kCullingMargin = 2.0f;

// This order is shared by the name and nose tables, eyes_, lenses_ and the screen halves, so they
// must change together.
std::size_t indexOf(Eye eye) {
    return eye == Eye::Left ? 0 : 1;
}

}  // namespace

void StereoRig::awake() {
    engine::Scene& scene = *sceneObject().scene();
    engine::SceneObject& headObject = scene.createObject("Head", &transform());
    head_ = &headObject;
    for (std::size_t i = 0; i < 2; ++i) {
        engine::SceneObject& eyeObject = scene.createObject(kEyeNames[i], &headObject.transform());
        auto& camera = eyeObject.addComponent<engine::Camera>();
        // activeRig finds the rig through the main camera and its world UI flag, so both settings
        // matter beyond drawing.
        camera.setMain(i == 0);
        camera.setDrawsWorldUi(true);
        camera.setViewport({0.5f * static_cast<float>(i), 0.0f, 0.5f, 1.0f});
        auto& lens = eyeObject.addComponent<LensCorrection>();
        lens.towardsNose = kTowardsNose[i];
        eyes_[i] = &camera;
        lenses_[i] = &lens;
    }
    applyProfile();
}

void StereoRig::onEnable() {
    // The map holds a Ref and tests it on each call, so an empty one yields no image point.
    engine::ui().setPointerMap([rig = engine::Ref<StereoRig>(this)](glm::vec2 screen) {
        return rig ? rig->pointThroughLens(screen) : std::nullopt;
    });
}

void StereoRig::onDisable() {
    if (auto* system = engine::Engine::current().findSubsystem<engine::UiSystem>())
        system->setPointerMap(nullptr);
}

// The culling planes are in world space and come from the head's pose, so they are out of date
// once the head or the rig moves.
void StereoRig::lateUpdate() {
    applyProfile();
}

engine::Camera* StereoRig::eye(Eye which) const {
    return eyes_[indexOf(which)].get();
}

LensCorrection* StereoRig::lens(Eye which) const {
    return lenses_[indexOf(which)].get();
}

void StereoRig::applyProfile() {
    // Before awake has made the eyes there is nothing to place.
    if (!eyes_[0] || !eyes_[1])
        return;
    // Both start beyond real slopes, on the wrong side, so the first eye's edges replace them.
    float leftSlope = 1e9f, rightSlope = -1e9f;
    const float tanHalf = std::tan(glm::radians(profile.fieldOfView) * 0.5f);
    for (std::size_t i = 0; i < 2; ++i) {
        engine::Camera& camera = *eyes_[i];
        const float towardsNose = kTowardsNose[i];
        const float shift = profile.lensCentreShift * towardsNose;
        // An ipd of 0.064 puts the left eye at -0.032 and the right at +0.032.
        const float eyeX = -towardsNose * profile.ipd * 0.5f;
        camera.transform().setLocalPosition({eyeX, 0.0f, 0.0f});
        camera.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        camera.setFieldOfView(profile.fieldOfView);
        camera.setClipPlanes(nearClip, farClip);
        camera.setLensShift({shift, 0.0f});
        camera.setClearFlags(clear);
        camera.setBackgroundColour(background);
        lenses_[i]->profile = profile;
        // The eye's edges as x / z slopes, seen from behind the head.
        const float widthSlope = camera.aspect() * tanHalf;
        // With a shift of 0.08 the left eye spans -1.08 to +0.92 of widthSlope, seeing further
        // outwards than towards the nose; the right eye mirrors it.
        const float edges[2] = {(-1.0f - shift) * widthSlope, (1.0f - shift) * widthSlope};
        for (float z : {nearClip, farClip}) {
            // At depth z an edge lies eyeX + edge * z sideways and z + kCullingMargin ahead of the
            // apex. That ratio only rises or only falls with z, so the two clip distances give its
            // extremes.
            leftSlope = std::min(leftSlope, (eyeX + edges[0] * z) / (z + kCullingMargin));
            rightSlope = std::max(rightSlope, (eyeX + edges[1] * z) / (z + kCullingMargin));
        }
    }
    // One volume around both: the planes of a wider, shifted projection
    // from a point behind the head.
    const float aspect = (rightSlope - leftSlope) / (2.0f * tanHalf);
    // Both distances grow by the margin because the apex is that far back, which leaves the planes
    // at the eyes' own clip distances.
    engine::Mat4 projection =
        glm::perspectiveLH_NO(glm::radians(profile.fieldOfView), aspect, nearClip + kCullingMargin,
                              farClip + kCullingMargin);
    // Moves the symmetric projection off centre so that leftSlope lands on -1 and rightSlope on
    // +1.
    projection[2][0] += -(rightSlope + leftSlope) / (rightSlope - leftSlope);
    const engine::Transform& headTransform = head_->transform();
    const engine::Vec3 apex = headTransform.position() - headTransform.forward() * kCullingMargin;
    const engine::Mat4 view = glm::inverse(glm::translate(engine::Mat4(1.0f), apex) *
                                           glm::mat4_cast(headTransform.rotation()));
    const engine::Frustum planes = engine::frustumFromMatrix(projection * view);
    for (auto& camera : eyes_)
        camera->setSharedCulling(planes);
}

std::optional<engine::UiSystem::ImagePoint> StereoRig::pointThroughLens(
    glm::vec2 screenPixels) const {
    const glm::vec2 screen(static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height()));
    const std::size_t i = screenPixels.x < screen.x * 0.5f ? 0 : 1;
    if (!eyes_[i])
        return std::nullopt;
    const glm::vec2 eyePixels(screen.x * 0.5f, screen.y);
    // On a 1920 by 1080 screen, pixel (1440, 270) is in the right half and becomes (0.5, 0.75),
    // with y now counted from the bottom.
    const glm::vec2 corrected((screenPixels.x - eyePixels.x * static_cast<float>(i)) / eyePixels.x,
                              1.0f - screenPixels.y / eyePixels.y);
    const glm::vec2 seen =
        undistortedPoint(profile, kTowardsNose[i], eyePixels.x / eyePixels.y, corrected);
    // The lens mapping can lead outside the picture, where there is nothing to point at; the
    // borders themselves count as inside.
    if (seen.x < 0.0f || seen.y < 0.0f || seen.x > 1.0f || seen.y > 1.0f)
        return std::nullopt;
    return engine::UiSystem::ImagePoint{
        eyes_[i].get(), eyePixels, {seen.x * eyePixels.x, (1.0f - seen.y) * eyePixels.y}};
}

StereoRig* activeRig() {
    const engine::Camera* main = engine::Camera::main();
    return main && main->drawsWorldUi() ? main->getComponentInParent<StereoRig>() : nullptr;
}

}  // namespace vr
