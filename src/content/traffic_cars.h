#pragma once
// The traffic templates: cars, SUVs, vans, pickups, trucks and buses in a few
// colours each, every one a floating body on the "TrafficCar" layer with a
// TrafficMover.

#include <string>
#include <vector>

namespace content {

// Registers the templates in the running engine's template registry.
void registerTrafficCars();
// Their names, in a fixed order.
const std::vector<std::string>& trafficTemplateNames();

}  // namespace content
