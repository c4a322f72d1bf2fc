#pragma once
// Turns the head of a stereo rig: from the phone's gyroscope and
// accelerometer through the orientation filter where there are both, else
// from the right stick or the mouse dragged with its right button (a
// desktop). Recentring (its key or pad button) makes the current heading
// straight ahead. Runs on unscaled time: the head turns in a paused game too.

#include "platform/engine/component.h"
#include "platform/engine/input/keys.h"
#include "platform/vr/orientation_filter.h"

namespace vr {

class HeadTracker final : public engine::Behaviour<HeadTracker> {
  public:
    // The object turned; when empty, the head of a stereo rig on the same
    // object, else the tracker's own object.
    engine::Ref<engine::SceneObject> head;
    engine::Key recentreKey = engine::Key::O;
    engine::GamepadButton recentreButton = engine::GamepadButton::RightStick;
    float stickDegreesPerSecond = 120.0f;
    float mouseDegreesPerPixel = 0.25f;
    float maxPitchDegrees = 80.0f;

    void update() override;
    // The current heading becomes straight ahead; the tilt stays.
    void recentre();

    // Head to rig, as last applied.
    glm::quat headRotation() const;
    const OrientationFilter& filter() const { return filter_; }

  private:
    void followSensors(float seconds);
    void followDesktop(float seconds);

    OrientationFilter filter_;
    bool sensorsSeen_ = false;
    float headingOffset_ = 0.0f;  // radians, about world up
    float yaw_ = 0.0f, pitch_ = 0.0f;
    glm::vec2 lastMouse_{0.0f};
    bool dragging_ = false;
};

// The heading (radians about +y, positive to the right) of an orientation.
float headingOf(const glm::quat& orientation);

}  // namespace vr
