#include "content/highway_scene.h"

#include <string>
#include <vector>

#include "content/ad_scene_parts.h"
#include "content/highway_layout.h"
#include "content/pause_panel.h"
#include "content/race_controls.h"
#include "content/race_ui.h"
#include "content/road_pieces.h"
#include "content/traffic_cars.h"
#include "gameplay/camera/car_camera.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/world/vx_road_pooling.h"
#include "gameplay/world/vx_traffic_pooling.h"
#include "leaderboard/leaderboard_counter.h"
#include "menus/options/vx_image_effects.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"

namespace content {
namespace {
// In the results board's free row between the money and its buttons.
constexpr glm::vec2 kOfferOnTheBoard{0.0f, -140.0f};
}  // namespace

namespace {

// How many copies of each road template the pool lays: 1.2 km of road.
constexpr int kRoadCopies = 3;
constexpr float kTopViewHeight = 5.0f;

void dayLook(engine::Scene& scene) {
    engine::SceneObject& look = scene.createObject("Render Settings");
    auto& settings = look.addComponent<engine::RenderSettings>();
    settings.skyTop = {0.2f, 0.42f, 0.78f, 1.0f};
    settings.skyHorizon = {0.74f, 0.82f, 0.9f, 1.0f};
    settings.skyGround = {0.4f, 0.45f, 0.38f, 1.0f};
    settings.ambientLight = {0.46f, 0.48f, 0.54f, 1.0f};
    settings.fog = true;
    settings.fogMode = engine::FogMode::ExponentialSquared;
    settings.fogDensity = 0.0042f;
    settings.fogColour = settings.skyHorizon;

    engine::SceneObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({42.0f, 20.0f, 0.0f});
    auto& light = sun.addComponent<engine::Light>();
    light.setType(engine::LightType::Directional);
    light.setColour({1.0f, 0.96f, 0.88f, 1.0f});
    light.setIntensity(1.0f);
}

void raceCamera(engine::Scene& scene) {
    engine::SceneObject& object = scene.createObject("VX_CarCamera");
    auto& camera = object.addComponent<engine::Camera>();
    camera.setMain(true);
    camera.setFieldOfView(50.0f);
    camera.setClipPlanes(0.3f, 900.0f);
    // The high view a little higher than the component's own 2 m, so that it
    // looks down on the car rather than at the road behind it.
    object.addComponent<gameplay::CarCamera>().height = kTopViewHeight;
    object.addComponent<menus::VX_ImageEffects>();
}

void endlessRoad(engine::Scene& scene) {
    const RoadPieces pieces;
    std::vector<gameplay::RoadObjects> templates;
    for (int variant = 0; variant < RoadPieces::kVariants; ++variant)
        templates.push_back({&pieces.addTemplate(scene, variant, kFirstPieceZ)});
    auto& pool = scene.createObject("Road Pool").addComponent<gameplay::VX_RoadPooling>();
    pool.roadObjects = std::move(templates);
    pool.roadAmountInPool = kRoadCopies;
    pool.asphaltLayer = engine::layerBit(*gameplay::gameLayerIndex("Road"));
    pool.roadWidth = kRoadHalfWidth;
}

void traffic(engine::Scene& scene) {
    engine::SceneObject& lanes = scene.createObject("Lanes");
    auto& pool = scene.createObject("Traffic").addComponent<gameplay::VX_TrafficPooling>();
    for (int lane = 0; lane < kLaneCount; ++lane) {
        engine::SceneObject& marker =
            scene.createObject("Lane " + std::to_string(lane + 1), &lanes.transform());
        marker.transform().setPosition({kLaneX[static_cast<std::size_t>(lane)], 0.0f, 0.0f});
        pool.lines.emplace_back(&marker.transform());
    }
    pool.trafficCars = trafficPool();
}

void gameplayController(engine::Scene& scene, const RaceScreens& screens,
                        gameplay::VX_GamePlayHandler::DayOrNight lighting) {
    engine::SceneObject& object = scene.createObject("Gameplay Controller");
    engine::SceneObject& spawn = scene.createObject("Spawn Point", &object.transform());
    spawn.transform().setPosition({kSpawnX, 0.0f, 0.0f});
    engine::SceneObject& dialog = scene.createObject("VR Game Over", &object.transform());
    dialog.setActive(false);
    auto& controller = object.addComponent<gameplay::VX_GamePlayHandler>();
    controller.dayOrNight = lighting;
    controller.gameplayCanvas = screens.dashboard;
    controller.gameoverCanvas = screens.results;
    controller.spawnLocation = &spawn.transform();
    controller.vrGameOverDialog = &dialog;
}

}  // namespace

engine::SceneBuild buildHighway(engine::Scene& scene, HighwayLook look) {
    if (look.dress)
        look.dress(scene);
    co_yield 0.2f;
    // The camera first: the road and the traffic measure from it.
    raceCamera(scene);
    endlessRoad(scene);
    co_yield 0.6f;
    traffic(scene);
    const RaceScreens screens = buildRaceScreens();
    buildPauseScreens(*screens.results);
    gameplayController(scene, screens, look.lighting);
    buildRaceControls();
    addAdObjects();
    scene.createObject("LeaderBoard").addComponent<leaderboard::LeaderBoardCounter>();
    if (screens.results)
        addRewardedOffer(screens.results->sceneObject(), kOfferOnTheBoard);
}

engine::SceneBuild buildHighwayDay(engine::Scene& scene) {
    return buildHighway(scene, {gameplay::VX_GamePlayHandler::DayOrNight::Day, dayLook});
}

}  // namespace content
