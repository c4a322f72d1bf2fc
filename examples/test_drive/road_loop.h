#pragma once
// Keeps the straight road under the car: a piece left far behind moves to
// the front of the row.

#include <vector>

#include "platform/engine.h"
#include "platform/vehicle.h"

namespace test_drive {

class RoadLoop final : public engine::Behaviour<RoadLoop> {
  public:
    engine::Ref<vehicle::VehicleController> car;
    std::vector<engine::Ref<engine::SceneObject>> pieces;
    float pieceLength = 50.0f;
    // A piece this far behind the car goes to the front.
    float behind = 120.0f;

    void update() override;
};

}  // namespace test_drive
