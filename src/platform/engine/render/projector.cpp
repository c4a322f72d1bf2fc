/*
 * Turns a projector's lens values and its object's place into the matrix and the box that the
 * projector pass works with. The setters keep the values in a usable range, by clamping or by
 * throwing. viewProjectionMatrix() is worked out afresh on each call, and worldBounds() inverts it
 * to find the corners of the volume. Enabling puts the projector on the Renderer's list; disabling
 * takes it off.
 */
#include "platform/engine/render/projector.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "platform/engine/render/renderer.h"

namespace engine {

void Projector::setFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Projector::setClipPlanes(float nearClip, float farClip) {
    // Negated so that NaN, for which the comparisons are false, is refused too.
    if (!(nearClip > 0.0f && nearClip < farClip)) {
        throw std::invalid_argument("projector clip planes need 0 < near < far");
    }
    near_ = nearClip;
    far_ = farClip;
}

void Projector::setAspectRatio(float aspect) {
    aspect_ = std::max(aspect, 0.01f);
}

void Projector::setOrthographicSize(float halfHeight) {
    orthoSize_ = std::max(halfHeight, 0.001f);
}

Mat4 Projector::viewProjectionMatrix() const {
    const Mat4 toWorld =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    const Mat4 projection =
        orthographic_ ? glm::orthoLH_NO(-orthoSize_ * aspect_, orthoSize_ * aspect_, -orthoSize_,
                                        orthoSize_, near_, far_)
                      : glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect_, near_, far_);
    // The object's scale is left out of toWorld, so scaling it does not change the volume.
    return projection * glm::inverse(toWorld);
}

Bounds Projector::worldBounds() const {
    const Mat4 inverse = glm::inverse(viewProjectionMatrix());
    Bounds box;
    bool first = true;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec4 ndc((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                       (corner & 4) ? 1.0f : -1.0f, 1.0f);
        const Vec4 p = inverse * ndc;
        // The division undoes the perspective; without it the corners would not be points in the
        // world.
        const Vec3 world = Vec3(p) / p.w;
        if (first)
            box = Bounds{world, Vec3(0.0f)};
        else
            box.encapsulate(world);
        first = false;
    }
    return box;
}

void Projector::onEnable() {
    Engine::current().subsystem<Renderer>().add(*this);
}

void Projector::onDisable() {
    // At shutdown the renderer may already be gone, and then there is no list to leave.
    if (Renderer* renderer = findRenderer())
        renderer->remove(*this);
}

}  // namespace engine
