#pragma once
// Internal to the renderer: what every pass of one camera needs to know.

#include "platform/engine/detail/internal_only.h"

#include "platform/engine/render/camera.h"
#include "platform/engine/render/frustum.h"

namespace engine::detail {

struct CameraView {
    const Camera* camera = nullptr;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 position{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Frustum frustum{};
    // Size of the image the camera renders into, in pixels.
    int width = 1;
    int height = 1;

    static CameraView of(const Camera& camera, int width, int height) {
        CameraView v;
        v.camera = &camera;
        v.view = camera.worldToCameraMatrix();
        v.projection = camera.projectionMatrix();
        v.viewProjection = v.projection * v.view;
        v.position = camera.viewPosition();
        v.right = camera.viewRotation() * Vec3(1.0f, 0.0f, 0.0f);
        v.up = camera.viewRotation() * Vec3(0.0f, 1.0f, 0.0f);
        v.frustum = camera.sharedCulling().value_or(frustumFromMatrix(v.viewProjection));
        v.width = width;
        v.height = height;
        return v;
    }
};

}  // namespace engine::detail
