#pragma once
// The drivable cars: one template for every car the catalog names, each with
// its own look and with stats that rise along the catalog, and the bomb
// mode's courier van.

namespace content {

// Registers the templates in the running engine's template registry; the
// catalog must be loaded (gameplay::loadAllSettings).
void registerPlayerCars();

}  // namespace content
