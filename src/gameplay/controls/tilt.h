#pragma once
// The phone's tilt as the controls read it. The player can set the angle
// they hold the phone at as straight (recentre) and how strongly tilt steers
// (sensitivity); both are kept in the preference store. The recentred reading
// is the accelerometer's turned about the phone's long axis by the stored
// neutral angle, so the forward and back tilt stays as measured.

#include <glm/vec3.hpp>

namespace gameplay::tilt {

inline constexpr float kMinSensitivity = 0.5f;
inline constexpr float kMaxSensitivity = 6.0f;
inline constexpr float kSensitivityStep = 0.25f;

// The accelerometer (real, or simulated from the keys and stick), recentred.
glm::vec3 reading();
// The sideways angle of a reading, degrees (0 for a phone lying flat,
// positive with its right edge down).
float sidewaysAngle(const glm::vec3& acceleration);
// Turns a reading so that `neutralDegrees` of sideways tilt reads as none.
glm::vec3 recentred(const glm::vec3& acceleration, float neutralDegrees);

// Stores the current sideways angle as straight.
void recentre();
// The platform's tilt sensitivity from the stored one (at scene start).
void applyStoredSensitivity();
// Changes the sensitivity by `steps` × kSensitivityStep within its range and
// stores it; returns the new value.
float changeSensitivity(int steps);

}  // namespace gameplay::tilt
