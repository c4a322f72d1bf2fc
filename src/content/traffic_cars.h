#pragma once
// The traffic templates: cars, SUVs, vans, pickups, trucks and buses in a few
// colours each, every one a floating body on the "TrafficCar" layer with a
// VX_TrafficCar, its lamps and its engine sound.

#include <string>
#include <vector>

#include "gameplay/world/vx_traffic_pooling.h"

namespace content {

// Registers the templates in the running engine's template registry.
void registerTrafficCars();
// Their names, in a fixed order.
const std::vector<std::string>& trafficTemplateNames();
// The highway's traffic: every template with how many copies of it to make.
std::vector<gameplay::TrafficCars> trafficPool();

}  // namespace content
