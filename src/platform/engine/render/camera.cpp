/*
 * Converts between world space, the camera's viewport and screen pixels, and keeps the camera's
 * settings within usable ranges. A world point passes through the view matrix and the projection
 * to 0..1 of the viewport, then to pixels; screenPointToRay() goes the opposite way. The matrices
 * are computed anew on each call, so a changed setting or transform needs no refresh. Enabling
 * adds the camera to the Renderer, whose list main() searches.
 */
#include "platform/engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "platform/engine/host/screen.h"
#include "platform/engine/render/frustum.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

namespace engine {

Camera* Camera::main() {
    Renderer* renderer = findRenderer();
    if (!renderer)
        return nullptr;
    Camera* first = nullptr;
    for (Camera* camera : renderer->cameras()) {
        if (camera->isMain())
            return camera;
        if (!first)
            first = camera;
    }
    return first;
}

void Camera::setFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::setClipPlanes(float nearClip, float farClip) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(nearClip > 0.0f && nearClip < farClip)) {
        throw std::invalid_argument("camera clip planes need 0 < near < far, got " +
                                    std::to_string(nearClip) + ", " + std::to_string(farClip));
    }
    near_ = nearClip;
    far_ = farClip;
}

void Camera::setViewport(ViewportRect rect) {
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The edges are clamped, not the size: x = -0.25 with width 0.5 leaves 0 to 0.25, a width of
    // 0.25.
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    if (x1 <= x0 || y1 <= y0)
        throw std::invalid_argument("camera viewport is empty on screen");
    viewport_ = {x0, y0, x1 - x0, y1 - y0};
}

int Camera::pixelWidth() const {
    // At least one pixel, so aspect() does not divide by zero.
    return std::max(1, static_cast<int>(std::lround(viewport_.width * Screen::width())));
}

int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(viewport_.height * Screen::height())));
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vec3 Camera::viewPosition() const {
    const Transform& t = transform();
    // The offset follows the transform's own axes; viewTurn_ does not swing it round.
    return t.position() + t.rotation() * viewOffset_;
}

Quat Camera::viewRotation() const {
    return transform().rotation() * viewTurn_;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), viewPosition()) * glm::mat4_cast(viewRotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    // Left-handed: the camera looks along +z.
    Mat4 projection = glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), near_, far_);
    // Shifting clip x and y by a multiple of clip w (= view z) moves the centre.
    projection[2][0] += lensShift_.x;
    projection[2][1] += lensShift_.y;
    return projection;
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec4 clip = viewProjectionMatrix() * Vec4(world, 1.0f);
    const float depth = (worldToCameraMatrix() * Vec4(world, 1.0f)).z;
    // Keeps the division finite for points level with the camera, where w is about 0.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec3 v = worldToViewportPoint(world);
    return {(viewport_.x + v.x * viewport_.width) * Screen::width(),
            (viewport_.y + v.y * viewport_.height) * Screen::height(), v.z};
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    // Undoes the mapping of worldToScreenPoint(): on a screen 1000 wide, with a viewport at x 0.5
    // and width 0.5, pixel 750 gives u = 0.5, the viewport's centre.
    const float u = (screen.x / Screen::width() - viewport_.x) / viewport_.width;
    const float v = (screen.y / Screen::height() - viewport_.y) / viewport_.height;
    const Mat4 inverse = glm::inverse(viewProjectionMatrix());
    const auto unproject = [&](float ndcZ) {
        const Vec4 p = inverse * Vec4(u * 2.0f - 1.0f, v * 2.0f - 1.0f, ndcZ, 1.0f);
        return Vec3(p) / p.w;
    };
    // Depth -1 is the near plane and 1 the far plane, matching the NO projection. The ray
    // therefore starts on the near plane, not at the camera's position.
    const Vec3 nearPoint = unproject(-1.0f);
    return {nearPoint, glm::normalize(unproject(1.0f) - nearPoint)};
}

std::array<Vec4, 6> Camera::frustumPlanes() const {
    return frustumFromMatrix(viewProjectionMatrix());
}

void Camera::onEnable() {
    Engine::current().subsystem<Renderer>().add(*this);
}

void Camera::onDisable() {
    // The renderer may be gone by now, so it is looked up and may be null.
    if (Renderer* renderer = findRenderer())
        renderer->remove(*this);
}

}  // namespace engine
