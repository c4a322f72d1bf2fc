/*
 * Forces the four settings records to load by asking for each instance, and turns a ResourceError
 * into a log line and an exit code. The first failing record ends the check, so a problem in a
 * later one shows only once the earlier one loads.
 */
#include "gameplay/settings/settings_startup.h"

#include "gameplay/settings/vx_cb_properties.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "gameplay/settings/vx_wheels.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace gameplay {

int loadAllSettings() {
    try {
        VX_CorvaneProperties::Instance();
        VX_PlayerCars::Instance();
        VX_Wheels::Instance();
        VX_CBProperties::Instance();
    } catch (const engine::ResourceError& error) {
        engine::log(std::string("Settings cannot be loaded: ") + error.what());
        return kSettingsExitCode;
    }
    return 0;
}

}  // namespace gameplay
