/*
 * Registers the game's content and its scenes, in two separate calls.
 */
#include "content/content.h"

#include "content/effect_templates.h"
#include "content/headset_calibration_scene.h"
#include "content/highway_scene.h"
#include "content/main_menu_scene.h"
#include "content/player_cars.h"
#include "content/sound_bank.h"
#include "content/traffic_cars.h"
#include "content/wheel_sets.h"
#include "gameplay/settings/game_layers.h"
#include "platform/engine.h"

namespace content {

void registerContent() {
    gameplay::registerGameLayers();
    registerSounds();
    registerEffectTemplates();
    registerWheelSets();
    registerPlayerCars();
    registerTrafficCars();
}

void registerScenes(engine::Engine& engine) {
    // The order of these calls must match the scene numbers in content.h, from the menu at 0 to
    // the calibration at 5.
    engine.addScene(kMainMenuSceneName, buildMainMenu);
    for (const HighwayLook* look : {&dayLook(), &nightLook(), &rainLook(), &snowLook()}) {
        // The builder keeps a pointer to the look, which must therefore outlive the registration.
        engine.addStagedScene(look->sceneName,
                              [look](engine::Scene& scene) { return buildHighway(scene, *look); });
    }
    engine.addScene("Headset Calibration", buildHeadsetCalibration);
}

}  // namespace content
