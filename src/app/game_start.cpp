#include "app/game_start.h"

#include "content/content.h"
#include "gameplay/settings/settings_startup.h"
#include "platform/engine/input.h"
#include "platform/vehicle/vehicle_settings.h"

namespace app {

int startGame(engine::Engine& engine) {
    if (const int failed = gameplay::loadAllSettings())
        return failed;
    engine.subsystem<engine::Input>();
    // The race overlay's controls drive the cars.
    vehicle::VehicleSettings::instance().controllerType = vehicle::ControllerType::Mobile;
    content::registerContent();
    content::registerScenes(engine);
    return 0;
}

}  // namespace app
