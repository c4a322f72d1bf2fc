/*
 * Builds the world of the run's tests entirely in code. The first load registers car and label
 * templates, synthetic audio clips and two scenes; each load first writes its options to the
 * vehicle settings and stored preferences, then has scene 1 built anew by buildScene, which reads
 * options_ at that moment. A scripted car is moved by TestDriver, which places the body itself and
 * overwrites the controller's speed, while a really driven car has its VehicleController enabled
 * instead.
 */
#include "gameplay_run/highway_test_scene.h"

#include "effects/scenery/vx_viewport.h"
#include "gameplay/run/vx_bomb.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "platform/engine/animation.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "saved_state/keys.h"

namespace run_test {

using engine::SceneObject;
using engine::Vec3;

namespace {
// The lookup result is dereferenced unchecked, so the name must be one that gameLayerIndex knows.
int layer(std::string_view name) {
    return *gameplay::gameLayerIndex(name);
}

// A flat road 24 m wide and 2 km long, as one triangle mesh.
void makeRoad(engine::Scene& scene) {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    mesh->vertices = {{-12, 0, -100}, {12, 0, -100}, {12, 0, 1900}, {-12, 0, 1900}};
    // Both triangles are wound so that the cross product of their first two edges points to +y,
    // the side the cars drive on. The mesh begins 100 m behind the scripted spawn point at z = 0.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    SceneObject& road = scene.createObject("Road");
    road.setLayer(layer("Road"));
    road.addComponent<engine::MeshCollider>().setMesh(mesh);
}

SceneObject& makeCarTemplate(const std::string& name, bool withBomb) {
    engine::Engine& world = engine::runtime();
    SceneObject& car = world.templates().createObject(name);
    car.setLayer(layer("Player"));
    // The driver goes on every car, whatever the options say; load() decides afterwards whether it
    // or the vehicle controller is enabled.
    car.addComponent<TestDriver>();
    vehicle::assembleCar(car);
    car.addComponent<gameplay::VX_PlayerHandler>();
    if (withBomb) {
        // The bomb hangs below the car and its light below the bomb, so a search through the car's
        // children finds both.
        SceneObject& bomb = world.templates().createObject("Bomb", &car.transform());
        bomb.addComponent<gameplay::VX_Bomb>();
        SceneObject& light = world.templates().createObject("Bomb Light", &bomb.transform());
        light.addComponent<engine::Light>();
    }
    return car;
}

void makeLabelTemplates() {
    engine::Engine& world = engine::runtime();
    SceneObject& label = world.templates().createObject("VX_Near Miss");
    label.addComponent<engine::RectTransform>();
    label.addComponent<engine::Text>().text = "+ 0";
    label.addComponent<effects::VX_Viewport>();
    auto& animator = label.addComponent<engine::Animator>();
    auto clip = std::make_shared<engine::AnimationClip>();
    // The label pops from half to full size in 0.3 seconds.
    clip->scale = {{0.0f, Vec3(0.5f)}, {0.3f, Vec3(1.0f)}};
    animator.clip = clip;
    // An empty object is enough here, because the bomb test only looks for a clone with this name.
    world.templates().createObject("VX_ExplosionEffect");
}

// A sliding line of the results board with its counting number.
engine::Text& resultLine(SceneObject& board, const std::string& name, float y,
                         engine::Ref<menus::VX_ButtonSlideAnimation>& previous) {
    engine::RectTransform& line = engine::createElement(board, name + " Line");
    line.anchoredPosition = {0.0f, y};
    auto& slide = line.sceneObject().addComponent<menus::VX_ButtonSlideAnimation>();
    // Links the lines into a chain: each slide waits for the one before it, and the first gets an
    // empty reference and waits for none. As previous is passed by reference, the order of the
    // calls in buildScene is the order in which the lines appear.
    slide.playWhenThisEnds = previous;
    previous = &slide;
    engine::Text& number = engine::createText(line.sceneObject(), name, "0");
    number.sceneObject().addComponent<menus::VX_CountAnimation>();
    return number;
}

void buildScene(engine::Scene& scene, const SceneOptions& options) {
    makeRoad(scene);

    SceneObject& camera = scene.createObject("VX_CarCamera");
    camera.transform().setPosition({0, 3, -8});
    camera.addComponent<engine::Camera>().setMain(true);
    camera.addComponent<engine::AudioListener>();

    engine::Canvas& gameplayCanvas = engine::createCanvas("Gameplay Canvas");
    SceneObject& dashboardObject = gameplayCanvas.sceneObject();
    auto& dashboard = dashboardObject.addComponent<gameplay::UIDashboardDisplay>();
    auto panelText = [&](const std::string& name) -> engine::Text& {
        engine::Image& panel =
            engine::createImage(dashboardObject, name + " Panel", glm::vec4(0.1f));
        return engine::createText(panel.sceneObject(), name, "0");
    };
    dashboard.score = &engine::createText(dashboardObject, "Score", "0");
    dashboard.speed = &engine::createText(dashboardObject, "Speed", "0");
    dashboard.distance = &engine::createText(dashboardObject, "Distance", "0");
    dashboard.combo = &panelText("Combo");
    dashboard.highSpeed = &panelText("High Speed");
    dashboard.oppositeDirection = &panelText("Opposite Direction");
    dashboard.timeLeft = &panelText("Time Left");
    dashboard.bombSlider = &engine::createSlider(dashboardObject, "Bomb");

    engine::Canvas& resultsCanvas = engine::createCanvas("Results Canvas");
    SceneObject& boardObject =
        engine::createElement(resultsCanvas.sceneObject(), "Board").sceneObject();
    auto& board = boardObject.addComponent<gameplay::VX_Scoreboard>();
    // Shared by the resultLine calls below, which chain the score, distance, near misses,
    // overspeed, opposite direction and finally the total money. Moving a call changes the order
    // of the slides.
    engine::Ref<menus::VX_ButtonSlideAnimation> previous;
    board.totalScore = &resultLine(boardObject, "Total Score", 200, previous);
    board.totalDistance = &resultLine(boardObject, "Total Distance", 160, previous);
    board.totalNearMiss = &resultLine(boardObject, "Total Near Miss", 120, previous);
    board.totalOverspeed = &resultLine(boardObject, "Total Overspeed", 80, previous);
    board.totalOppositeDirection = &resultLine(boardObject, "Total Opposite", 40, previous);
    // The four partial amounts are plain texts outside the chain, so they show their numbers
    // without sliding or counting.
    board.totalDistanceMoney = &engine::createText(boardObject, "Distance Money", "0");
    board.totalNearMissMoney = &engine::createText(boardObject, "Near Miss Money", "0");
    board.totalOverspeedMoney = &engine::createText(boardObject, "Overspeed Money", "0");
    board.totalOppositeDirectionMoney = &engine::createText(boardObject, "Opposite Money", "0");
    board.totalMoney = &resultLine(boardObject, "Total Money", -40, previous);

    SceneObject& dialog = scene.createObject("VR Game Over");
    // Starts hidden; it is meant for the end of a run in stereo view.
    dialog.setActive(false);

    SceneObject& controllerObject = scene.createObject("Gameplay Controller");
    SceneObject& spawn = scene.createObject("Spawn", &controllerObject.transform());
    // A scripted car starts at x = 0, which is also TestDriver's default x, so its first placement
    // causes no sideways jump. A really driven car starts 1.8 m to the right.
    spawn.transform().setPosition({options.scriptedCar ? 0.0f : 1.8f, 0.0f, 0.0f});
    auto& controller = controllerObject.addComponent<gameplay::VX_GamePlayHandler>();
    controller.dayOrNight =
        static_cast<gameplay::VX_GamePlayHandler::DayOrNight>(options.dayOrNight);
    controller.gameplayCanvas = &gameplayCanvas;
    controller.gameoverCanvas = &resultsCanvas;
    controller.spawnLocation = &spawn.transform();
    controller.vrGameOverDialog = &dialog;
}
}  // namespace

void TestDriver::fixedUpdate() {
    // A kinematic body is not moved by forces or gravity, so the car stays exactly where this
    // method puts it.
    if (auto* body = getComponent<engine::Rigidbody>(); body && !body->isKinematic()) {
        body->setKinematic(true);
    }
    engine::Vec3 position = transform().position();
    position.x = x;
    position.y = 0.0f;
    // Dividing by 3.6 turns km/h into m/s: 90 km/h is 25 m/s, which moves the car 0.5 m in a step
    // of 0.02 seconds. Only z builds on the old position; x and y are overwritten, so a test
    // changes lanes by setting x.
    position.z += kmh / 3.6f * engine::time().fixedDeltaTime();
    transform().setPosition(position);
    if (auto* controller = getComponent<vehicle::VehicleController>())
        controller->speed = kmh;
}

// Writes the speed on every frame too, so that a frame without a physics step also reports a kmh
// the test has just changed.
void TestDriver::update() {
    if (auto* controller = getComponent<vehicle::VehicleController>())
        controller->speed = kmh;
}

void HighwayTestScene::load(const SceneOptions& options) {
    // Must come before any loadSceneNow, because the scene's builder reads this member and not the
    // parameter.
    options_ = options;
    runner.setFrameSeconds(kFrame);
    vehicle::VehicleSettings::instance().controllerType = vehicle::ControllerType::Custom;
    // Mode and stereo view reach the run through stored preferences, so they are written before
    // the scene is built.
    engine.prefs().setInt(std::string(saved_state::keys::kSelectedModeIndex), options.mode);
    engine.prefs().setInt(std::string(saved_state::keys::kVr), options.vr ? 1 : 0);
    // Registered scenes mean that an earlier call has already made the templates and clips; adding
    // them again would duplicate them.
    if (engine.sceneCount() > 0) {
        engine.loadSceneNow(1);  // the same templates, the scene built anew with these options
        return;
    }

    const auto& catalog = gameplay::VX_PlayerCars::Instance();
    SceneObject& car = makeCarTemplate(catalog.cars[0].playerCar.name(), false);
    SceneObject& bombCar = makeCarTemplate(catalog.bombedVehicleForBombMode.name(), true);
    for (SceneObject* made : {&car, &bombCar}) {
        // Exactly one of the two drives. The disabled vehicle controller of a scripted car still
        // serves as the place where its speed is stored.
        if (!options.scriptedCar)
            made->getComponent<TestDriver>()->setEnabled(false);
        made->getComponent<vehicle::VehicleController>()->setEnabled(!options.scriptedCar);
    }
    makeLabelTemplates();
    const auto& settings = gameplay::VX_CorvaneProperties::Instance();
    for (const auto* clip : {&settings.nearMissAudioClip, &settings.labelSlideAudioClip,
                             &settings.countingPointsAudioClip, &settings.bombTimerAudioClip}) {
        // Registers a half-second tone under each clip name from the settings, so that sounds can
        // be looked up without audio files.
        engine::assets<engine::AudioClip>().add(
            clip->name(), engine::synth::toClip(clip->name(), engine::synth::sine(440.0f, 0.5f)));
    }
    engine.addScene("Menu", [](engine::Scene& scene) { scene.createObject("Menu Camera"); });
    // The builder keeps a pointer to this fixture and reads options_ on each load, which is how a
    // reload picks up new options. Its index is 1 because the menu is added first.
    engine.addScene("Highway Test", [this](engine::Scene& scene) { buildScene(scene, options_); });
    engine.loadSceneNow(1);
}

void HighwayTestScene::startRace() {
    runner.runUntil([&] { return controller().gameStarted; }, 400);
}

SceneObject& HighwayTestScene::placeTraffic(const Vec3& position, const std::string& name) {
    SceneObject& traffic = engine.createObject(name);
    traffic.setLayer(layer("TrafficCar"));
    traffic.transform().setPosition(position);
    // The box is 1.4 m high, so a body placed at y = 0.7 stands exactly on the road. Being
    // kinematic, it stays there until something moves it.
    traffic.addComponent<engine::BoxCollider>().setSize({1.8f, 1.4f, 4.2f});
    auto& body = traffic.addComponent<engine::Rigidbody>();
    body.setKinematic(true);
    return traffic;
}

// Neither the object nor its text is checked before use, so the name must belong to an existing
// label.
engine::Text& HighwayTestScene::resultText(const std::string& name) {
    return *engine.findObject(name)->getComponent<engine::Text>();
}

}  // namespace run_test
