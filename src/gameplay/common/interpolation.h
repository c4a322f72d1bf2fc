#pragma once
// The interpolations the game's components share. Every factor is clamped to
// 0..1 first, so a long frame never overshoots.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gameplay {

float clamp01(float t);
// a + (b - a) * t.
float lerp(float a, float b, float t);
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);
// Component-wise along the shorter way round, then normalised.
glm::quat lerpRotation(const glm::quat& a, const glm::quat& b, float t);
// Turns a's direction towards b's by the fraction t of the angle between them
// and moves the length linearly by the same fraction.
glm::vec3 slerpVector(const glm::vec3& a, const glm::vec3& b, float t);

}  // namespace gameplay
