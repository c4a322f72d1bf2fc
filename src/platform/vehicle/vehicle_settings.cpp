/*
 * Looks the shared settings up as an engine service on each call.
 */
#include "platform/vehicle/vehicle_settings.h"

#include "platform/engine/engine.h"

namespace vehicle {

VehicleSettings& VehicleSettings::instance() {
    return engine::service<VehicleSettings>();
}

}  // namespace vehicle
