/*
 * Maps a point of the corrected eye image back to the picture point drawn there, by scaling its
 * distance from the lens centre.
 */
#include "platform/vr/lens.h"

namespace vr {

glm::vec2 lensCentre(const ViewerProfile& profile, float towardsNose) {
    return {0.5f + 0.5f * profile.lensCentreShift * towardsNose, 0.5f};
}

float radialScale(const ViewerProfile& profile, float radiusSquared) {
    const auto factor = [&](float r2) { return 1.0f + profile.k1 * r2 + profile.k2 * r2 * r2; };
    // The scale is 1 at fitRadius. With k1 0.2, k2 0 and fitRadius 1 it is 1 / 1.2 at the centre,
    // so the middle appears magnified.
    return factor(radiusSquared) / factor(profile.fitRadius * profile.fitRadius);
}

glm::vec2 undistortedPoint(const ViewerProfile& profile, float towardsNose, float aspect,
                           glm::vec2 corrected) {
    const glm::vec2 centre = lensCentre(profile, towardsNose);
    // Radius 1 is half the eye's height; x in the same units.
    const glm::vec2 q = (corrected - centre) * glm::vec2(2.0f * aspect, 2.0f);
    const glm::vec2 source = q * radialScale(profile, q.x * q.x + q.y * q.y);
    return centre + source / glm::vec2(2.0f * aspect, 2.0f);
}

}  // namespace vr
