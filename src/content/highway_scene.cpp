#include "content/highway_scene.h"

#include <cmath>

#include "content/chase_camera.h"
#include "content/highway_layout.h"
#include "content/race_ui.h"
#include "content/road_pieces.h"
#include "content/traffic_loop.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"

namespace content {

namespace {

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

void chaseCamera(engine::Scene& scene) {
    engine::SceneObject& object = scene.createObject("VX_CarCamera");
    object.transform().setPosition({kSpawnX, 2.3f, -6.4f});
    auto& camera = object.addComponent<engine::Camera>();
    camera.setMain(true);
    camera.setFieldOfView(58.0f);
    camera.setClipPlanes(0.3f, 900.0f);
    object.addComponent<engine::AudioListener>();
    object.addComponent<ChaseCamera>();
}

void gameplayController(engine::Scene& scene, const RaceScreens& screens) {
    engine::SceneObject& object = scene.createObject("Gameplay Controller");
    engine::SceneObject& spawn = scene.createObject("Spawn Point", &object.transform());
    spawn.transform().setPosition({kSpawnX, 0.0f, 0.0f});
    engine::SceneObject& dialog = scene.createObject("VR Game Over", &object.transform());
    dialog.setActive(false);
    auto& controller = object.addComponent<gameplay::VX_GamePlayHandler>();
    controller.dayOrNight = gameplay::VX_GamePlayHandler::DayOrNight::Day;
    controller.gameplayCanvas = screens.dashboard;
    controller.gameoverCanvas = screens.results;
    controller.spawnLocation = &spawn.transform();
    controller.vrGameOverDialog = &dialog;
}

}  // namespace

engine::SceneBuild buildHighwayDay(engine::Scene& scene) {
    dayLook(scene);
    const RoadPieces pieces;
    co_yield 0.1f;
    const int count = static_cast<int>(std::ceil((kRoadEnd - kRoadStart) / kPieceLength));
    for (int i = 0; i < count; ++i) {
        pieces.addPiece(scene, i, kRoadStart + (static_cast<float>(i) + 0.5f) * kPieceLength);
        if (i % 24 == 23)
            co_yield 0.1f + 0.75f * static_cast<float>(i) / static_cast<float>(count);
    }
    pieces.addEnd(scene, kRoadStart + static_cast<float>(count) * kPieceLength);
    co_yield 0.9f;

    chaseCamera(scene);
    const RaceScreens screens = buildRaceScreens();
    gameplayController(scene, screens);
    scene.createObject("Traffic").addComponent<TrafficLoop>();
}

}  // namespace content
