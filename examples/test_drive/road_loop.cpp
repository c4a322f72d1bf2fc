/*
 * Each update moves road pieces whose origin has fallen more than the set distance behind the car
 * to the front of the row.
 */
#include "road_loop.h"

namespace test_drive {

void RoadLoop::update() {
    if (!car)
        return;
    const float carZ = car->transform().position().z;
    // Jumping by the whole row, 40 times 50 m, keeps the spacing even.
    const float rowLength = pieceLength * static_cast<float>(pieces.size());
    for (const auto& piece : pieces) {
        engine::Transform& placed = piece->transform();
        engine::Vec3 at = placed.position();
        if (at.z < carZ - behind) {
            at.z += rowLength;
            placed.setPosition(at);
        }
    }
}

}  // namespace test_drive
