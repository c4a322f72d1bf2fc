#pragma once
// A headless world for one vehicle test: 0.02 s frames (one physics step
// each), a long flat road of mesh pieces, fresh platform settings.

#include "support/engine_fixture.h"
#include "track/test_track.h"

namespace vehicle_testing {

class VehicleFixture : public testing_support::EngineFixture {
  protected:
    VehicleFixture() {
        runner.setFrameSeconds(engine::Clock::kFixedStep);
        vehicle_track::buildFlatRoad(4000.0f);
    }

    void runSeconds(float seconds) {
        step(static_cast<int>(std::lround(seconds / engine::Clock::kFixedStep)));
    }
};

}  // namespace vehicle_testing
