#include "app/game_start.h"

#include "ads/ad_identifiers.h"
#include "app/ad_start.h"
#include "app/command_line.h"
#include "content/content.h"
#include "gameplay/settings/settings_startup.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vr/viewer_profile.h"

namespace app {

int startGame(engine::Engine& engine) {
    if (const int failed = gameplay::loadAllSettings())
        return failed;
    try {
        adverts::AdIdentifiers::Instance();
        vr::ViewerProfile::current();
    } catch (const engine::ResourceError& error) {
        engine::log(std::string("Settings cannot be loaded: ") + error.what());
        return gameplay::kSettingsExitCode;
    }
    engine.subsystem<engine::Input>();
    // The race overlay's controls drive the cars.
    vehicle::VehicleSettings::instance().controllerType = vehicle::ControllerType::Mobile;
    content::registerContent();
    content::registerScenes(engine);
    // The music fades out before a scene changes; the next scene fades in.
    engine.setSceneSwitchFadeSeconds(kSceneSwitchFadeSeconds);
    configureAds(Options{});
    return 0;
}

}  // namespace app
