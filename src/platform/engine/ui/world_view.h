#pragma once
// Which camera world canvases and world texts are seen through, and where
// its picture lies: normally the main camera on the screen; while a camera
// draws the world UI into its own image (each eye of a stereo rig), a scope
// puts that camera and image in place for the drawing and the hit tests.

#include <optional>

#include <glm/vec2.hpp>

#include "platform/engine/transform.h"

namespace engine {

class Camera;

struct WorldView {
    const Camera* camera = nullptr;
    // Set for a camera's own image; otherwise the screen.
    std::optional<glm::vec2> imagePixels;

    // Pixels (top left origin, y down) of a world point in the picture of
    // `screenPixels`, and its distance in front of the camera.
    Vec3 project(const Vec3& world, glm::vec2 screenPixels) const;
};

// The view in force: the innermost scope's, else the main camera's (an
// empty camera when there is none).
WorldView currentWorldView();

class WorldViewScope {
  public:
    WorldViewScope(const Camera& camera, glm::vec2 imagePixels);
    ~WorldViewScope();
    WorldViewScope(const WorldViewScope&) = delete;
    WorldViewScope& operator=(const WorldViewScope&) = delete;

  private:
    std::optional<WorldView> outer_;
};

}  // namespace engine
