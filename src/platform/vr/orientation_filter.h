#pragma once
// Head orientation from a gyroscope and an accelerometer: the rates are
// integrated, and the measured direction of gravity pulls the estimate's
// pitch and roll back towards the truth (a complementary filter with a
// proportional and an integral term, so a constant gyroscope bias is learnt
// and stops tilting the view). Heading has no reference: it drifts with the
// part of the bias about the vertical, which recentring takes out.
//
// Frame of the head: x right, y up, z forward (the engine's). Rates in rad/s
// about those axes, acceleration in g with gravity pointing down, so a level
// head at rest reads (0, -1, 0).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace vr {

class OrientationFilter {
  public:
    // How fast gravity corrects the tilt (1/s), and how fast the bias
    // estimate follows the remaining error.
    float proportionalGain = 2.0f;
    float integralGain = 0.05f;
    // Readings whose length is further than this from 1 g are not trusted
    // for the correction (the head is being pushed).
    float accelerationTolerance = 0.25f;

    void update(glm::vec3 rate, glm::vec3 acceleration, float seconds);
    // Gyroscope only (no accelerometer reading this step).
    void integrate(glm::vec3 rate, float seconds);

    // Head to world.
    glm::quat orientation() const { return orientation_; }
    void setOrientation(glm::quat q) { orientation_ = glm::normalize(q); }
    glm::vec3 biasEstimate() const { return bias_; }
    void reset();

  private:
    glm::quat orientation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 bias_{0.0f};
};

// From the phone's sensor frame (x to the right of the screen, y to its top,
// z out of the screen, right-handed) to the head frame, for a phone lying in
// a headset in landscape with its top to the left and the screen towards
// the eyes.
glm::vec3 deviceToHeadVector(glm::vec3 device);
glm::vec3 deviceToHeadRate(glm::vec3 device);

}  // namespace vr
