#pragma once
// A camera draws the scene objects of its culling mask into its viewport
// rectangle of the screen, after clearing it to a colour, the sky, or not at
// all. Cameras with a lower depth draw first. The projection maths work
// without a window (the screen then has its headless size).

#include <array>
#include <cstdint>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace engine {

enum class CameraClear { Sky, SolidColour, DepthOnly, Nothing };

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

// Normalised viewport rectangle: origin at the bottom left, 0..1.
struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class Camera : public Behaviour<Camera> {
  public:
    // The enabled camera marked as main, else the first enabled camera; null
    // when there is none.
    static Camera* main();

    bool isMain() const { return main_; }
    void setMain(bool main) { main_ = main; }

    // Vertical field of view in degrees (1..179).
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    // Throws std::invalid_argument unless 0 < near < far.
    void setClipPlanes(float nearClip, float farClip);

    CameraClear clearFlags() const { return clear_; }
    void setClearFlags(CameraClear clear) { clear_ = clear; }
    Vec4 backgroundColour() const { return background_; }
    void setBackgroundColour(Vec4 colour) { background_ = colour; }

    ViewportRect viewport() const { return viewport_; }
    // Clamped to the screen; throws std::invalid_argument for an empty rectangle.
    void setViewport(ViewportRect rect);
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    std::uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    // Keep the depth of the frame as a texture for the post-effect chain.
    bool depthTexture() const { return depthTexture_; }
    void setDepthTexture(bool on) { depthTexture_ = on; }

    // Moves the centre of the projection off the middle of the viewport, in
    // normalised device units (x 1 = half the viewport's width): an
    // asymmetric view volume, as each eye of a headset has.
    Vec2 lensShift() const { return lensShift_; }
    void setLensShift(Vec2 shift) { lensShift_ = shift; }
    // Moves the point the view is rendered from, in the camera's own axes
    // (metres), without touching its transform: a shake that whatever steers
    // the camera never reads back.
    Vec3 viewOffset() const { return viewOffset_; }
    void setViewOffset(Vec3 offset) { viewOffset_ = offset; }
    // The transform's position moved by the view offset.
    Vec3 viewPosition() const;
    // Turns the direction the view is rendered in, in the camera's own axes,
    // without touching its transform: the drawn view may look elsewhere
    // while whatever steers the camera keeps its own numbers.
    Quat viewTurn() const { return viewTurn_; }
    void setViewTurn(Quat turn) { viewTurn_ = glm::normalize(turn); }
    // The transform's rotation turned by the view turn.
    Quat viewRotation() const;
    // Culls against these planes instead of the camera's own view volume;
    // cameras that share one (the eyes of a stereo rig) share the culling.
    const std::optional<std::array<Vec4, 6>>& sharedCulling() const { return sharedCulling_; }
    void setSharedCulling(std::optional<std::array<Vec4, 6>> planes) {
        sharedCulling_ = std::move(planes);
    }
    // World canvases and world texts are drawn into this camera's own image,
    // seen through it, before its post effects (each eye of a stereo rig);
    // while the main camera does so, the screen overlay leaves them out.
    bool drawsWorldUi() const { return drawsWorldUi_; }
    void setDrawsWorldUi(bool on) { drawsWorldUi_ = on; }

    // Size of the viewport in screen pixels, and its width / height.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // x, y in screen pixels from the bottom left of the screen; z is the
    // distance in front of the camera in world units (negative behind it).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // As above in 0..1 of the viewport.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    // The ray from the camera through a screen pixel (from the bottom left).
    Ray screenPointToRay(const Vec2& screen) const;

    // Planes (xyz normal pointing inside, w distance) of the view volume.
    std::array<Vec4, 6> frustumPlanes() const;

    void onEnable() override;
    void onDisable() override;

  private:
    bool main_ = false;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    CameraClear clear_ = CameraClear::Sky;
    Vec4 background_{0.19f, 0.3f, 0.47f, 1.0f};
    ViewportRect viewport_;
    float depth_ = 0.0f;
    std::uint32_t cullingMask_ = 0xffffffffu;
    bool depthTexture_ = false;
    Vec2 lensShift_{0.0f};
    Vec3 viewOffset_{0.0f};
    Quat viewTurn_{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<std::array<Vec4, 6>> sharedCulling_;
    bool drawsWorldUi_ = false;
};

}  // namespace engine
