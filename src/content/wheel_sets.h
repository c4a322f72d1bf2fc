#pragma once
// The wheel catalog's wheel sets: a tyre and a rim of its own design each,
// one unit wide and one unit across with the axle along x, so that a car's
// modification applier scales them to the car's own wheels.

namespace content {

// Registers one template per wheel catalog entry; the catalog must be loaded.
void registerWheelSets();

}  // namespace content
