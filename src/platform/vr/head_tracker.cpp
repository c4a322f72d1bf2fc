/*
 * Keeps two head poses, the sensor filter's orientation and a yaw and pitch steered by hand, and
 * writes one of them to the turned object each frame. update() handles recentring first, then
 * feeds the source at hand, then applies headRotation(). The first sensor reading switches
 * headRotation() to the filter's pose.
 */
#include "platform/vr/head_tracker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/input/input.h"
#include "platform/engine/scene_object.h"
#include "platform/vr/stereo_rig.h"

namespace vr {
namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kRight(1.0f, 0.0f, 0.0f);

}  // namespace

float headingOf(const glm::quat& orientation) {
    // Only the horizontal part of the forward axis counts: facing +z gives 0, facing +x gives
    // pi/2.
    const glm::vec3 forward = orientation * glm::vec3(0.0f, 0.0f, 1.0f);
    return std::atan2(forward.x, forward.z);
}

void HeadTracker::update() {
    const engine::Input& in = engine::input();
    const float seconds = engine::time().unscaledDeltaTime();
    if (in.keyDown(recentreKey) || in.gamepadButtonDown(recentreButton))
        recentre();
    if (in.hasGyroscope() && in.hasAccelerometer()) {
        followSensors(seconds);
    } else {
        followDesktop(seconds);
    }
    engine::SceneObject* turned = head.get();
    if (!turned) {
        const StereoRig* rig = getComponent<StereoRig>();
        turned = rig && rig->head() ? rig->head() : &sceneObject();
    }
    turned->transform().setLocalRotation(headRotation());
}

void HeadTracker::followSensors(float seconds) {
    const engine::Input& in = engine::input();
    if (!sensorsSeen_) {
        // Start from the tilt the accelerometer shows.
        sensorsSeen_ = true;
        filter_.reset();
        // Fifty steps of 0.1 s with no turning let gravity alone set the tilt: at a proportional
        // gain of 2, each step removes about a fifth of a small error.
        for (int i = 0; i < 50; ++i)
            filter_.update(glm::vec3(0.0f), deviceToHeadVector(in.acceleration()), 0.1f);
        recentre();
    }
    filter_.update(deviceToHeadRate(in.rotationRate()), deviceToHeadVector(in.acceleration()),
                   seconds);
}

void HeadTracker::followDesktop(float seconds) {
    const engine::Input& in = engine::input();
    const float stick = glm::radians(stickDegreesPerSecond) * seconds;
    yaw_ += in.gamepadAxis(engine::GamepadAxis::RightX) * stick;
    pitch_ -= in.gamepadAxis(engine::GamepadAxis::RightY) * stick;
    const glm::vec2 mouse = in.mousePosition();
    if (in.mouseButton(engine::MouseButton::Right)) {
        // The first frame of a drag only starts it, so movement made before the press does not
        // turn the view.
        if (dragging_) {
            const glm::vec2 moved = (mouse - lastMouse_) * glm::radians(mouseDegreesPerPixel);
            yaw_ += moved.x;
            pitch_ += moved.y;
        }
        dragging_ = true;
    } else {
        dragging_ = false;
    }
    lastMouse_ = mouse;
    const float limit = glm::radians(maxPitchDegrees);
    pitch_ = std::clamp(pitch_, -limit, limit);
}

void HeadTracker::recentre() {
    yaw_ = 0.0f;
    pitch_ = 0.0f;
    // Cancels the filter's present heading: at 30 degrees to the right the offset becomes -30.
    headingOffset_ = -headingOf(filter_.orientation());
}

glm::quat HeadTracker::headRotation() const {
    // The offset multiplies from the left, about world up, so it shifts the heading and leaves the
    // tilt alone.
    if (sensorsSeen_)
        return glm::angleAxis(headingOffset_, kUp) * filter_.orientation();
    // Positive pitch looks down (x right, y up, z forward).
    return glm::angleAxis(yaw_, kUp) * glm::angleAxis(pitch_, kRight);
}

}  // namespace vr
