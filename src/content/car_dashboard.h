#pragma once
// The modelled dashboard of a player car: a panel under the windscreen with a
// rev counter and a speedometer in front of the driver, their needles turned
// by the instruments' components and the speed and gear shown in small 3-D
// labels.

#include "content/car_looks.h"
#include "platform/engine/scene_object.h"

namespace content {

// `topSpeed` (km/h) sets the speedometer's full scale.
void addDashboard(engine::SceneObject& car, const BodyStyle& style, float topSpeed);
// The driver's eye in the car's frame, looking over the dashboard.
glm::vec3 driverEye(const BodyStyle& style);

}  // namespace content
