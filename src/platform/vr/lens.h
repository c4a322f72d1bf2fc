#pragma once
// The lens pre-distortion of one eye's image, as the lens-correction pass
// draws it, for code that must know where a point of the picture ends up
// (the flat pointer on a stereo view, tests).

#include <glm/vec2.hpp>

#include "platform/vr/viewer_profile.h"

namespace vr {

// Where the lens centre lies in an eye image, in 0..1 of its width and
// height (origin at the bottom left); `towardsNose` +1 for the left eye
// (the nose is to its right), -1 for the right eye.
glm::vec2 lensCentre(const ViewerProfile& profile, float towardsNose);

// For a point of the corrected image (0..1, bottom left origin) of an eye
// image of that aspect (width / height), the point of the undistorted
// picture shown there (green channel; may lie outside 0..1: black).
glm::vec2 undistortedPoint(const ViewerProfile& profile, float towardsNose, float aspect,
                           glm::vec2 corrected);

// The radial factor r -> r * factor(r²) / factor(fit²).
float radialScale(const ViewerProfile& profile, float radiusSquared);

}  // namespace vr
