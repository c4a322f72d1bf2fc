#pragma once
// The test drive: a long straight four-lane road of road pieces (asphalt,
// lane markings, guard rails, each with its own triangle-mesh collider), the
// starter car on it with a simple low-poly body, the free camera, the sun and
// the speed display.

#include "platform/engine.h"

namespace test_drive {

void buildDriveScene(engine::Scene& scene);

}  // namespace test_drive
