#pragma once
// The showroom's camera: it circles the car on display, dragged round by the
// mouse or a finger (on the stage, not on a button), zoomed by the mouse
// wheel, turned and zoomed by the gamepad's right stick and shoulders, and
// turning slowly by itself when left alone.

#include <glm/vec3.hpp>

#include "platform/engine.h"

namespace content {

class ShowroomCamera : public engine::Behaviour<ShowroomCamera> {
  public:
    glm::vec3 target{0.0f, 0.75f, 0.0f};
    float distance = 8.2f;
    float minDistance = 4.5f;
    float maxDistance = 11.0f;
    float yaw = 40.0f;  // degrees about y; 0 looks at the car's front
    float pitch = 12.0f;
    float minPitch = 2.0f;
    float maxPitch = 38.0f;
    float idleSeconds = 3.0f;
    float idleTurn = 9.0f;     // degrees a second when left alone
    float dragTurn = 0.3f;     // degrees a pixel
    float stickTurn = 110.0f;  // degrees a second at full stick
    float wheelZoom = 0.6f;    // units a wheel step
    // Sideways shift of the view, so the car stands clear of the menu on the
    // left of the screen.
    float screenShift = 1.7f;

    void lateUpdate() override;
    void place();

  private:
    bool dragging_ = false;
    glm::vec2 lastPointer_{0.0f};
    float idle_ = 0.0f;
};

}  // namespace content
