#pragma once
// The highway-like world both benchmarks step: traffic boxes driven by
// velocity, each with a trigger volume reaching ahead, road meshes recycled
// forward as the reference point moves on, and three ray tests per step.

#include <memory>

#include "platform/engine/physics/triangle_mesh.h"

namespace highway {

using engine::Vec3;

constexpr int kCars = 40;
constexpr int kRoadPieces = 20;
constexpr float kStep = 0.02f;
// Both benchmarks run the same stretch of simulated traffic, after a warm-up.
constexpr int kWarmUpSteps = 50;
constexpr int kMeasuredSteps = 3000;
constexpr float kPieceLength = 20.0f;
constexpr float kRoadWidth = 16.0f;
constexpr float kReferenceSpeed = 25.0f;
constexpr int kTrafficLayer = 8;
constexpr int kVolumeLayer = 9;
const Vec3 kCarSize{2.0f, 1.5f, 4.0f};
// The body box rides above the asphalt (the wheels are not part of it), so
// cars held at their height meet the road only through ray tests.
constexpr float kGroundClearance = 0.3f;
// Reaches three car lengths ahead, half again as wide.
const Vec3 kVolumeSize{3.0f, 1.5f, 16.0f};
const Vec3 kVolumeCenter{0.0f, 0.0f, 6.0f};
constexpr float kCarMass = 1200.0f;
constexpr float kCarDrag = 1.0f;
constexpr float kCarAngularDrag = 4.0f;

float laneX(int car);
float carSpeed(int car);
Vec3 carStart(int car);
// Where a car that drifted out of range around the reference goes, or the
// car's own position when it is in range.
Vec3 recycledCar(int car, const Vec3& position, float referenceZ);
// Where a road piece goes once it is left behind, or its own place.
float recycledPieceZ(float pieceZ, float referenceZ);
// A flat grid of quads, one piece of road, along +z from its origin.
std::shared_ptr<const engine::TriangleMesh> roadPiece();

struct Probe {
    Vec3 direction;
    float length;
};
// Side rays and the long ray ahead, from the reference point.
constexpr int kProbes = 3;
extern const Probe kProbeRays[kProbes];
Vec3 probeOrigin(float referenceZ);

}  // namespace highway
