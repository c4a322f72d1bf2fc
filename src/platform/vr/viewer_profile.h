#pragma once
// What one headset viewer is like: the distance between the eyes, each eye's
// field of view and lens centre, the lens's radial distortion and the colour
// fringes it makes. The running game keeps one profile, loaded from the
// viewer's record ("VR/ViewerProfile") when there is one.

#include <string>

namespace vr {

struct ViewerProfile {
    // Interpupillary distance, metres.
    float ipd = 0.064f;
    // Vertical field of view of each eye, degrees.
    float fieldOfView = 85.0f;
    // How far each lens centre sits from the middle of its half of the
    // screen towards the nose, in normalised units of the half (1 = its edge).
    float lensCentreShift = 0.08f;
    // Radial distortion: a point at radius r (1 = half the eye's height from
    // the lens centre) shows the picture at r * (1 + k1 r² + k2 r⁴), scaled
    // so that the radius `fitRadius` stays where it is.
    float k1 = 0.22f;
    float k2 = 0.24f;
    float fitRadius = 1.0f;
    // Colour fringe correction: red is drawn from this much nearer the lens
    // centre, blue from this much further out (fractions of the radius).
    float chromaticAberration = 0.012f;
    // The gaze reticle: outer radius as a fraction of the eye's height.
    float reticleRadius = 0.022f;

    // Reads a record; fields it leaves out keep their defaults. Throws
    // engine::ResourceError naming the field for a bad value.
    static ViewerProfile fromRecord(const std::string& file, const std::string& jsonText);
    // The built-in record (defaults when the assets hold none).
    static ViewerProfile builtIn();

    // The running game's profile, builtIn() until set.
    static const ViewerProfile& current();
    static void setCurrent(const ViewerProfile& profile);
};

}  // namespace vr
