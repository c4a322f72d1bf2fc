/*
 * Computes where cars, road pieces and ray origins go from a car index or the reference z, and
 * builds the road mesh; no state is kept, so the caller stores each result and passes it back in.
 */
#include "highway_layout.h"

namespace highway {

const Probe kProbeRays[kProbes] = {{{-1, 0, 0}, 2.5f}, {{1, 0, 0}, 2.5f}, {{0, 0, 1}, 60.0f}};

float laneX(int car) {
    return -6.0f + 4.0f * static_cast<float>(car % 4);
}

float carSpeed(int car) {
    // Since 7 and 11 share no factor, eleven consecutive cars get eleven different speeds from 20
    // to 30: cars 0, 1 and 2 get 20, 27 and 23.
    return 20.0f + static_cast<float>((car * 7) % 11);
}

Vec3 carStart(int car) {
    return {laneX(car), kGroundClearance + kCarSize.y * 0.5f,
            12.0f * static_cast<float>(car / 4) + 3.0f * (car % 4)};
}

// Both landing spots, +100 and -40, lie inside the range of -60 to +140, so a moved car is not
// moved again at once.
Vec3 recycledCar(int car, const Vec3& position, float referenceZ) {
    if (position.z < referenceZ - 60.0f)
        return {laneX(car), position.y, referenceZ + 100.0f};
    if (position.z > referenceZ + 140.0f)
        return {laneX(car), position.y, referenceZ - 40.0f};
    return position;
}

// Tests the far end of the piece, then jumps 20 * 20 = 400, the whole road's length, so the
// spacing holds.
float recycledPieceZ(float pieceZ, float referenceZ) {
    if (pieceZ + kPieceLength < referenceZ - 60.0f)
        return pieceZ + kPieceLength * kRoadPieces;
    return pieceZ;
}

std::shared_ptr<const engine::TriangleMesh> roadPiece() {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    constexpr int across = 4;
    constexpr int along = 10;
    for (int j = 0; j <= along; ++j) {
        for (int i = 0; i <= across; ++i) {
            mesh->vertices.push_back(
                {-kRoadWidth * 0.5f + kRoadWidth * i / across, 0.0f, kPieceLength * j / along});
        }
    }
    for (int j = 0; j < along; ++j) {
        for (int i = 0; i < across; ++i) {
            const std::uint32_t a = j * (across + 1) + i;
            const std::uint32_t b = a + across + 1;
            mesh->indices.insert(mesh->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    return mesh;
}

Vec3 probeOrigin(float referenceZ) {
    return {0.0f, kGroundClearance + kCarSize.y * 0.5f, referenceZ};
}

}  // namespace highway
