/*
 * Composes one highway scene from a HighwayLook, as a coroutine that hands control back twice so
 * that a loader can spread the work. Sky and sun come first because the camera's shafts keep a
 * pointer to the sun's transform, and the camera comes before the road and the traffic. The race
 * screens are built next and given to the gameplay controller. The flat canvases are then gathered
 * under one object, which the stereo view receives together with the camera. The helpers share no
 * state of their own: they pass along references to objects they have created in the scene.
 */
#include "content/highway_scene.h"

#include <string>
#include <vector>

#include "content/ad_scene_parts.h"
#include "content/highway_layout.h"
#include "content/pause_panel.h"
#include "content/quality_detail.h"
#include "content/race_controls.h"
#include "content/race_ui.h"
#include "content/road_pieces.h"
#include "content/road_spray.h"
#include "content/sky_anchor.h"
#include "content/stereo_view.h"
#include "content/sun_shaft_programs.h"
#include "content/traffic_cars.h"
#include "content/ui_kit.h"
#include "effects/lights/vx_lens_flare.h"
#include "effects/screen/speed_blur.h"
#include "effects/screen/sun_shafts.h"
#include "gameplay/camera/car_camera.h"
#include "gameplay/run/ui_dashboard_display.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/world/vx_road_pooling.h"
#include "gameplay/world/vx_traffic_pooling.h"
#include "leaderboard/leaderboard_counter.h"
#include "menus/options/vx_image_effects.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "platform/image_effects.h"
#include "platform/vr.h"
#include "vr/vr_config.h"

namespace content {
namespace {
// In the results board's free row between the money and its buttons.
constexpr glm::vec2 kOfferOnTheBoard{0.0f, -140.0f};
}  // namespace

namespace {

// How many copies of each road template the pool lays: 1.2 km of road.
constexpr int kRoadCopies = 3;
constexpr float kTopViewHeight = 5.0f;

// Copies the look's sky, fog and ambient values onto one RenderSettings component. Fog is switched
// on whatever the look, so how much of it shows depends on the look's mode and density.
void sceneLook(engine::Scene& scene, const HighwayLook& look, const RoadPieces& pieces) {
    engine::SceneObject& object = scene.createObject("Render Settings");
    auto& settings = object.addComponent<engine::RenderSettings>();
    settings.skyTop = look.sky.top;
    settings.skyHorizon = look.sky.horizon;
    settings.skyGround = look.sky.ground;
    settings.stars = look.sky.stars;
    settings.ambientLight = look.sky.ambient;
    settings.fog = true;
    settings.fogMode = look.sky.fogMode;
    settings.fogDensity = look.sky.fogDensity;
    settings.fogColour = look.sky.fogColour;
    // Without a light-pool texture the lightmap list and its scale keep the component's defaults;
    // the two are set together because the scale only matters with the texture.
    if (pieces.lightPools()) {
        settings.lightmaps = {pieces.lightPools()};
        settings.lightmapScale = lightPoolScale();
    }
}

// The sun or the moon: the scene's directional light, a disc in the sky far
// along its direction, and a flare that follows the disc's brightness.
engine::Transform& sunOrMoon(engine::Scene& scene, const SunLook& look) {
    engine::SceneObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles(look.euler);
    auto& light = sun.addComponent<engine::Light>();
    light.setType(engine::LightType::Directional);
    light.setColour(look.colour);
    light.setIntensity(look.intensity);
    sun.addComponent<SkyAnchor>();
    // A disc size of zero or less gives a plain directional light with no disc and no flare. The
    // returned transform is the same in both cases, so the shafts can point at it either way.
    if (look.discSize > 0.0f) {
        // A child of the sun object, so the disc turns and moves with it.
        engine::SceneObject& disc = scene.createObject("Sun Disc", &sun.transform());
        auto& glow = disc.addComponent<engine::Light>();
        glow.setType(engine::LightType::Point);
        glow.setColour(look.discColour);
        glow.setRange(0.01f);  // a disc, lighting nothing
        glow.setIntensity(2.0f);
        glow.setGlowSize(look.discSize);
        // The flare starts at 0.6 of the disc's colour: a channel of 1.0 becomes 0.6.
        disc.addComponent<engine::LensFlare>().setColour(look.discColour * 0.6f);
        disc.addComponent<effects::VX_LensFlare>();
    }
    // screenEffects keeps the address of this transform, so the sun object has to stay in the
    // scene as long as the camera's shafts do.
    return sun.transform();
}

// Builds one particle system for rain or snow; clear weather creates no object. The two differ
// mostly in fall speed: through a volume 16 high, rain at 15 a second needs about 1.1 seconds and
// snow at 1.7 about 9.4, so snow hangs in the air.
void weather(engine::Scene& scene, Weather kind) {
    if (kind == Weather::Clear)
        return;
    // From here on a kind that is not Rain is built as snow, so a further Weather value needs its
    // own branch here and below.
    engine::SceneObject& object = scene.createObject(kind == Weather::Rain ? "Rain" : "Snow");
    auto& particles = object.addComponent<engine::ParticleSystem>();
    if (kind == Weather::Rain) {
        particles.setCount(3600);
        particles.shape = engine::ParticleShape::Streak;
        particles.volumeSize = {34.0f, 16.0f, 46.0f};
        particles.volumeOffset = {0.0f, 4.0f, 16.0f};
        particles.velocity = {0.6f, -15.0f, 0.0f};
        particles.size = 0.016f;
        particles.length = 0.85f;
        particles.colour = {0.62f, 0.66f, 0.74f, 0.42f};
        object.addComponent<RoadSpray>();
    } else {
        // Flakes set a sway where streaks set a length; the field that a kind does not use keeps
        // its default.
        particles.setCount(3200);
        particles.shape = engine::ParticleShape::Flake;
        particles.volumeSize = {38.0f, 16.0f, 50.0f};
        particles.volumeOffset = {0.0f, 4.0f, 18.0f};
        particles.velocity = {0.4f, -1.7f, 0.0f};
        particles.size = 0.085f;
        particles.sway = 0.45f;
        particles.colour = {1.0f, 1.0f, 1.0f, 0.9f};
    }
}

// Adds the shafts, then the speed blur, then the bloom, and this order matters for how they layer.
// The camera must already carry engine::Camera, whose far plane is read directly at the end, and
// VX_ImageEffects if the options are to reach the bloom; raceCamera adds both.
void screenEffects(engine::SceneObject& camera, const HighwayLook& look, engine::Transform& sun) {
    camera.addComponent<engine::FlareLayer>();
    // The shafts first: the bloom then glows over them too.
    auto& shafts = camera.addComponent<effects::SunShafts>();
    assignSunShaftPrograms(shafts);
    shafts.sunTransform = &sun;
    shafts.sunColor = look.sun.discColour;
    // The component is added even for a look without shafts and merely disabled, so the camera has
    // the same set of effects under each look.
    shafts.setEnabled(look.sun.shafts);
    camera.addComponent<effects::SpeedBlur>();
    auto& bloom = camera.addComponent<image_effects::Bloom>();
    bloom.setEnabled(look.bloom);
    bloom.threshold = look.glow.threshold;
    bloom.softKnee = look.glow.softKnee;
    bloom.intensity = look.glow.intensity;
    // The options' switch turns this one on and off (from the stored choice).
    if (auto* options = camera.getComponent<menus::VX_ImageEffects>())
        options->bloom = &bloom;
    auto& detail = camera.addComponent<QualityDetail>();
    // The look's own choice and the far plane set by raceCamera (900) are recorded as the starting
    // values for the detail component.
    detail.sceneHasShafts = look.sun.shafts;
    detail.farPlane = camera.getComponent<engine::Camera>()->farClip();
}

// The flat screen's canvases under one object, for the view switch. The
// touch buttons move to a canvas of their own there; the controls component
// stays on its canvas outside, since it also reads the headset's controls.
engine::SceneObject& flatUi(engine::Scene& scene, const RaceScreens& screens,
                            engine::Canvas& controls) {
    engine::SceneObject& root = scene.createObject("Normal UI");
    // The dashboard may be null; the root then holds just the touch buttons.
    if (screens.dashboard)
        screens.dashboard->transform().setParent(&root.transform(), false);
    engine::Canvas& buttons = engine::createCanvas("Touch Controls");
    // Sorting and scaling are copied from the controls' canvas, otherwise the moved buttons could
    // change size or drawing order on some screens.
    buttons.sortingOrder = controls.sortingOrder;
    buttons.referenceResolution = controls.referenceResolution;
    buttons.matchWidthOrHeight = controls.matchWidthOrHeight;
    // The children are listed first and moved afterwards, because giving a child a new parent
    // changes the very list being walked.
    std::vector<engine::Transform*> moved;
    for (const auto& child : controls.sceneObject().children())
        moved.push_back(&child->transform());
    for (engine::Transform* child : moved)
        child->setParent(&buttons.transform(), false);
    buttons.transform().setParent(&root.transform(), false);
    return root;
}

// In the headset: score and speed low in front, the stereo game-over and
// level dialogs.
void stereoScreens(const StereoView& view, gameplay::VX_GamePlayHandler& controller) {
    engine::Image& strip = ui::panel(view.ui->sceneObject(), "VR Dashboard", {0.5f, 0.0f},
                                     {420.0f, 70.0f}, {0.0f, 250.0f});
    // Makes one centred number on the strip. Each is 200 wide, so at -105 and 105 they cover -205
    // to -5 and 5 to 205: a gap of 10 between them and 5 to spare at each end of the 420 strip.
    auto readout = [&](const std::string& name, float x) -> engine::Text& {
        engine::Text& t = ui::text(strip.sceneObject(), name, "0", 34.0f,
                                   engine::TextAlign::MiddleCenter, ui::kWhite, true);
        ui::rectOf(t).sizeDelta = {200.0f, 60.0f};
        ui::rectOf(t).anchoredPosition = {x, 0.0f};
        return t;
    };
    auto& display = strip.sceneObject().addComponent<gameplay::UIDashboardDisplay>();
    display.score = &readout("VR Score", -105.0f);
    display.speed = &readout("VR Speed", 105.0f);
    view.ui->height = -0.35f;
    // Each dialog is handed to the object that holds it from now on: game over to the gameplay
    // controller, the two level dialogs to the headset configuration. That is why the controller
    // must exist before this runs.
    controller.vrGameOverDialog =
        &stereoDialog(*view.ui, "VR Game Over", "GAME OVER", "The run starts again...");
    view.config->vrLevelUpobj = &stereoDialog(*view.ui, "VR Level Up", "LEVEL UP", "Well driven!");
    view.config->vrLevelFailobj =
        &stereoDialog(*view.ui, "VR Level Failed", "LEVEL FAILED", "Try again.");
}

// Creates the main camera with its driving behaviour. VX_ImageEffects has to be added here, before
// screenEffects looks for it to connect the bloom; the far plane of 900 is read back there too.
engine::SceneObject& raceCamera(engine::Scene& scene) {
    engine::SceneObject& object = scene.createObject("VX_CarCamera");
    auto& camera = object.addComponent<engine::Camera>();
    camera.setMain(true);
    camera.setFieldOfView(50.0f);
    camera.setClipPlanes(0.3f, 900.0f);
    // The high view a little higher than the component's own 2 m, so that it
    // looks down on the car rather than at the road behind it.
    object.addComponent<gameplay::CarCamera>().height = kTopViewHeight;
    object.addComponent<menus::VX_ImageEffects>();
    return object;
}

// Makes one template for each road variant, each placed at kFirstPieceZ, and gives the pool
// pointers to them. With 3 copies of each, the pool has three times kVariants pieces to work with.
void endlessRoad(engine::Scene& scene, const RoadPieces& pieces) {
    std::vector<gameplay::RoadObjects> templates;
    for (int variant = 0; variant < RoadPieces::kVariants; ++variant)
        templates.push_back({&pieces.addTemplate(scene, variant, kFirstPieceZ)});
    auto& pool = scene.createObject("Road Pool").addComponent<gameplay::VX_RoadPooling>();
    pool.roadObjects = std::move(templates);
    pool.roadAmountInPool = kRoadCopies;
    // Turns the layer's index into a mask bit. The lookup's result is dereferenced directly, so a
    // layer named Road must be registered before a highway is built.
    pool.asphaltLayer = engine::layerBit(*gameplay::gameLayerIndex("Road"));
    // The value handed over is the half width of the road, from its centre line to its edge.
    pool.roadWidth = kRoadHalfWidth;
}

// Creates one marker object per lane and gives the pool their transforms. Only x differs between
// markers; y and z stay zero.
void traffic(engine::Scene& scene) {
    engine::SceneObject& lanes = scene.createObject("Lanes");
    auto& pool = scene.createObject("Traffic").addComponent<gameplay::VX_TrafficPooling>();
    for (int lane = 0; lane < kLaneCount; ++lane) {
        engine::SceneObject& marker =
            scene.createObject("Lane " + std::to_string(lane + 1), &lanes.transform());
        marker.transform().setPosition({kLaneX[static_cast<std::size_t>(lane)], 0.0f, 0.0f});
        // Added in the order of kLaneX, so an index into the pool's lines is also the lane's
        // index; the object names count from one, so lane 0 is "Lane 1".
        pool.lines.emplace_back(&marker.transform());
    }
    pool.trafficCars = trafficPool();
}

// Ties the race screens and the spawn point to the handler that runs the race. The screens must be
// built first, and the headset's game-over dialog is filled in later by stereoScreens.
gameplay::VX_GamePlayHandler& gameplayController(
    engine::Scene& scene, const RaceScreens& screens,
    gameplay::VX_GamePlayHandler::DayOrNight lighting) {
    engine::SceneObject& object = scene.createObject("Gameplay Controller");
    engine::SceneObject& spawn = scene.createObject("Spawn Point", &object.transform());
    spawn.transform().setPosition({kSpawnX, 0.0f, 0.0f});
    auto& controller = object.addComponent<gameplay::VX_GamePlayHandler>();
    controller.dayOrNight = lighting;
    controller.gameplayCanvas = screens.dashboard;
    controller.gameoverCanvas = screens.results;
    controller.spawnLocation = &spawn.transform();
    return controller;
}

}  // namespace

// As a coroutine it keeps using its reference parameters after each pause, so both the scene and
// the look must outlive the whole build, not just the first call.
engine::SceneBuild buildHighway(engine::Scene& scene, const HighwayLook& look) {
    // Lives in the coroutine's frame across the pauses, since the settings and the road templates
    // both draw on it.
    const RoadPieces pieces(look.road);
    sceneLook(scene, look, pieces);
    engine::Transform& sun = sunOrMoon(scene, look.sun);
    co_yield 0.2f;
    // The camera first: the road and the traffic measure from it.
    engine::SceneObject& camera = raceCamera(scene);
    screenEffects(camera, look, sun);
    endlessRoad(scene, pieces);
    weather(scene, look.weather);
    co_yield 0.6f;
    traffic(scene);
    const RaceScreens screens = buildRaceScreens();
    buildPauseScreens(*screens.results);
    auto& controller = gameplayController(scene, screens, look.dayOrNight);
    engine::Canvas& controls = buildRaceControls();
    // The order is fixed by what each step consumes: flatUi needs the dashboard and the controls'
    // canvas, the stereo view needs flatUi's root and the camera, and stereoScreens needs the view
    // and the controller.
    const StereoView stereo = addStereoView(scene, camera, &flatUi(scene, screens, controls));
    stereoScreens(stereo, controller);
    addAdObjects();
    scene.createObject("LeaderBoard").addComponent<leaderboard::LeaderBoardCounter>();
    // The offer is an argument of the navigation call, so its objects exist before the navigation
    // over the board is set up.
    if (screens.results)
        addBoardNavigation(*screens.results,
                           addRewardedOffer(screens.results->sceneObject(), kOfferOnTheBoard));
}

}  // namespace content
