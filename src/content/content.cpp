#include "content/content.h"

#include "content/effect_templates.h"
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
    engine.addScene(kMainMenuSceneName, buildMainMenu);
    engine.addStagedScene("Highway Day", buildHighwayDay);
}

}  // namespace content
