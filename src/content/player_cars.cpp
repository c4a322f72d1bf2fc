/*
 * Builds a template object for every car in the player catalog, and one for the bomb mode's van. A
 * CarLook gives the shape, colours and mass, and the catalog's Stats give the driving figures.
 * buildCar turns both into a physical car, then adds its visible parts, lamps, effects, cameras
 * and upgrade limits. Later steps use what earlier ones made: the lamps and chassis come from the
 * assembly, the upgrade limits from the tuning, and the layer is set once the children exist. The
 * van takes the same path and then gets its bomb.
 */
#include "content/player_cars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "content/boost_glow.h"
#include "content/car_dashboard.h"
#include "content/car_fittings.h"
#include "content/car_looks.h"
#include "content/crash_feel.h"
#include "content/palette.h"
#include "content/sound_bank.h"
#include "content/speed_sounds.h"
#include "gameplay/camera/camera_markers.h"
#include "gameplay/driving/highway_vehicle_controller.h"
#include "gameplay/run/vx_bomb.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/settings/vx_player_cars.h"
#include "menus/mods/vx_mod_applier.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"
#include "platform/vehicle.h"

namespace content {

namespace {

// What a car looks like, plus its mass, which is set here and not by the catalog. The `style` is
// used for the physics as well as the model: wheel radius, wheelbase, clearance and body size all
// reach the vehicle layout.
struct CarLook {
    BodyStyle style;
    glm::vec4 paint, accent, rim;
    float mass;
};

// Catalog order: cheap to dear.
CarLook lookFor(std::size_t index) {
    const glm::vec4 silver(0.75f, 0.76f, 0.78f, 1.0f);
    const glm::vec4 black(0.05f, 0.05f, 0.06f, 1.0f);
    const glm::vec4 white(0.92f, 0.92f, 0.9f, 1.0f);
    const glm::vec4 gold(0.8f, 0.62f, 0.25f, 1.0f);
    // Style fields left out of a list below keep BodyStyle's defaults, so changing a default
    // alters the cars that do not name that field. The designated names must stay in the order in
    // which BodyStyle declares them.
    std::array<CarLook, 6> looks{};
    // A hatchback: short and tall, the glass of its upright tail reaching
    // the end, a spoiler over it.
    looks[0].style = {.body = {1.74f, 0.6f, 3.85f},
                      .noseDrop = 0.14f,
                      .tailDrop = 0.0f,
                      .endTaper = 0.9f,
                      .cabinLength = 2.42f,
                      .cabinHeight = 0.62f,
                      .cabinZ = -0.655f,
                      .frontRake = 0.62f,
                      .rearRake = 0.16f,
                      .wheelRadius = 0.32f,
                      .wheelBase = 2.45f,
                      .wing = Wing::Roof,
                      .headLamp = {0.3f, 0.12f},
                      .tailLamp = {0.15f, 0.4f},
                      .exhausts = Exhausts::Single,
                      .rearWiper = true,
                      .plateOnTailgate = true,
                      .grille = 0.4f};
    looks[0].paint = {0.95f, 0.7f, 0.08f, 1.0f};
    looks[0].accent = black;
    looks[0].rim = silver;
    looks[0].mass = 1150.0f;
    // A saloon: three boxes, bonnet, cabin and boot, four doors.
    looks[1].style = {.body = {1.82f, 0.62f, 4.55f},
                      .noseDrop = 0.12f,
                      .tailDrop = 0.05f,
                      .cabinLength = 2.45f,
                      .cabinHeight = 0.56f,
                      .cabinZ = -0.15f,
                      .frontRake = 0.65f,
                      .rearRake = 0.55f,
                      .wheelBase = 2.75f,
                      .headLamp = {0.36f, 0.11f},
                      .tailLamp = {0.46f, 0.12f},
                      .tailLamps = TailLamps::Wrap,
                      .bootLid = true,
                      .grille = 0.5f};
    looks[1].paint = {0.08f, 0.5f, 0.58f, 1.0f};
    looks[1].accent = black;
    looks[1].rim = silver;
    looks[1].mass = 1300.0f;
    // A coupe: a long bonnet, two doors, the roof sloping away in a fastback
    // to a short deck with a kicked-up tail.
    looks[2].style = {.body = {1.84f, 0.58f, 4.45f},
                      .clearance = 0.26f,
                      .noseDrop = 0.16f,
                      .tailDrop = 0.08f,
                      .cabinLength = 2.55f,
                      .cabinHeight = 0.47f,
                      .cabinZ = -0.5f,
                      .frontRake = 0.72f,
                      .rearRake = 1.15f,
                      .rearBulge = 0.12f,
                      .wheelRadius = 0.34f,
                      .wheelBase = 2.65f,
                      .wing = Wing::Ducktail,
                      .doors = 2,
                      .headLamp = {0.4f, 0.09f},
                      .tailLamp = {0.36f, 0.14f},
                      .tailLamps = TailLamps::Round,
                      .sails = true,
                      .grille = 0.36f};
    looks[2].paint = {0.8f, 0.07f, 0.05f, 1.0f};
    looks[2].accent = black;
    looks[2].rim = black;
    looks[2].mass = 1280.0f;
    // A muscle car: long, wide and flat, square ends, a scooped bonnet and
    // twin stripes from nose to tail.
    looks[3].style = {.body = {1.96f, 0.64f, 4.85f},
                      .clearance = 0.26f,
                      .noseDrop = 0.03f,
                      .tailDrop = 0.02f,
                      .endTaper = 0.97f,
                      .flare = 0.03f,
                      .cabinLength = 2.1f,
                      .cabinHeight = 0.48f,
                      .cabinZ = -0.55f,
                      .frontRake = 0.62f,
                      .rearRake = 0.55f,
                      .wheelRadius = 0.36f,
                      .wheelWidth = 0.3f,
                      .wheelBase = 2.9f,
                      .wing = Wing::Lip,
                      .doors = 2,
                      .headLamp = {0.34f, 0.15f},
                      .roundLamps = true,
                      .tailLamp = {0.44f, 0.12f},
                      .tailLamps = TailLamps::Band,
                      .exhausts = Exhausts::Quad,
                      .grille = 0.85f,
                      .stripes = true,
                      .scoop = true};
    looks[3].paint = {0.07f, 0.14f, 0.45f, 1.0f};
    looks[3].accent = white;
    looks[3].rim = silver;
    looks[3].mass = 1450.0f;
    // A sports car: low and short, a small cabin set back behind a long
    // falling nose.
    looks[4].style = {.body = {1.76f, 0.58f, 4.05f},
                      .clearance = 0.2f,
                      .noseDrop = 0.16f,
                      .tailDrop = 0.06f,
                      .endTaper = 0.88f,
                      .flare = 0.03f,
                      .cabinLength = 1.6f,
                      .cabinHeight = 0.4f,
                      .cabinZ = -0.4f,
                      .frontRake = 0.55f,
                      .rearRake = 0.35f,
                      .wheelRadius = 0.31f,
                      .wheelWidth = 0.26f,
                      .wheelBase = 2.4f,
                      .wing = Wing::Lip,
                      .doors = 2,
                      .headLamp = {0.32f, 0.08f},
                      .tailLamp = {0.42f, 0.12f},
                      .tailLamps = TailLamps::Twin,
                      .exhausts = Exhausts::Centre,
                      .diffuser = 0.12f,
                      .louvres = true,
                      .grille = 0.3f,
                      .lowIntake = true};
    looks[4].paint = {0.6f, 0.62f, 0.66f, 1.0f};
    looks[4].accent = black;
    looks[4].rim = gold;
    looks[4].mass = 1220.0f;
    // A supercar: very low and wide, the cabin pushed forward in a wedge,
    // intakes in its flanks and a tall wing.
    looks[5].style = {.body = {2.02f, 0.62f, 4.55f},
                      .clearance = 0.13f,
                      .noseDrop = 0.28f,
                      .tailDrop = 0.04f,
                      .endTaper = 0.86f,
                      .flare = 0.05f,
                      .cabinLength = 2.3f,
                      .cabinHeight = 0.38f,
                      .cabinZ = 0.05f,
                      .frontRake = 0.95f,
                      .rearRake = 0.9f,
                      .cabinInset = 0.34f,
                      .wheelRadius = 0.32f,
                      .wheelWidth = 0.3f,
                      .wheelBase = 2.7f,
                      .wing = Wing::Tall,
                      .wingHeight = 0.3f,
                      .doors = 2,
                      .headLamp = {0.42f, 0.06f},
                      .tailLamp = {0.36f, 0.06f},
                      .tailLamps = TailLamps::Bar,
                      .exhausts = Exhausts::Centre,
                      .diffuser = 0.2f,
                      .deckVents = true,
                      .grille = 0.0f,
                      .lowIntake = true,
                      .sideIntakes = true};
    looks[5].paint = {1.0f, 0.4f, 0.04f, 1.0f};
    looks[5].accent = black;
    looks[5].rim = black;
    looks[5].mass = 1380.0f;
    // Wraps round, so a catalog longer than the table still gets a valid look: the seventh car,
    // index 6, takes the first one's body and colours.
    return looks[index % looks.size()];
}

// The courier van of the bomb mode.
CarLook courierLook() {
    CarLook look;
    // The cabin takes 4.1 of the 4.9 length and its rear is almost upright, which makes the box
    // shape. The bomb is placed from this style's height, so a change of roof moves it too.
    look.style = {.body = {1.95f, 0.85f, 4.9f},
                  .clearance = 0.3f,
                  .noseDrop = 0.2f,
                  .tailDrop = 0.0f,
                  .cabinLength = 4.1f,
                  .cabinHeight = 0.85f,
                  .cabinZ = -0.35f,
                  .frontRake = 0.75f,
                  .rearRake = 0.05f,
                  .cabinInset = 0.1f,
                  .wheelRadius = 0.36f,
                  .wheelBase = 3.0f,
                  .stripes = true,
                  .panelled = true};
    look.paint = {0.92f, 0.92f, 0.9f, 1.0f};
    look.accent = {0.85f, 0.1f, 0.08f, 1.0f};
    look.rim = {0.4f, 0.4f, 0.42f, 1.0f};
    look.mass = 1700.0f;
    return look;
}

// Filled by position in this file, as speed, handling, braking, so the order of the fields
// matters. The defaults apply only to values a caller leaves out.
struct Stats {
    float maxSpeed = 180.0f;  // km/h
    float handling = 55.0f;   // 0..100
    float braking = 50.0f;    // 0..100
};

// Goes through the whole tree below the object. Children added after the call are not covered.
void setLayerBelow(engine::SceneObject& object, int layer) {
    object.setLayer(layer);
    for (const auto& child : object.children())
        setLayerBelow(*child, layer);
}

// Moves a lamp that the assembly has already made to where this body has its lens. The name is the
// only link between them, and a car without that lamp is left as it is.
void placeLamp(engine::SceneObject& car, const char* name, glm::vec3 at, float glow) {
    engine::Transform* lamp = car.transform().find(name);
    if (!lamp)
        return;
    lamp->setLocalPosition(at);
    if (auto* light = lamp->sceneObject().getComponent<engine::Light>())
        light->setGlowSize(glow);
}

// Engine, gearbox, brakes and steering from the catalog's figures.
void tune(gameplay::HighwayVehicleController& car, const Stats& stats, float wheelRadius) {
    car.maxSpeed = stats.maxSpeed;
    // Maps 170 km/h to 0 and 300 km/h to 1, and holds the ends beyond that. A car of 235 km/h gets
    // 0.5 and so 1.35 times the torque; the factor runs from 0.95 to 1.75.
    const float speedShare = std::clamp((stats.maxSpeed - 170.0f) / 130.0f, 0.0f, 1.0f);
    const float torque = 0.95f + 0.8f * speedShare;
    std::vector<vehicle::TorquePoint> points;
    // Scales only the torque and keeps the rpm of each point, so the curve has the same shape and
    // its peak stays at the same engine speed.
    for (const auto& point : car.engineSettings.curve.points())
        points.push_back({point.rpm, point.torque * torque});
    car.engineSettings.curve = vehicle::TorqueCurve(points);
    // Top gear just reaches the rev limit a little above top speed.
    const float wheelRpm =
        stats.maxSpeed * 1.08f / 3.6f / (glm::two_pi<float>() * wheelRadius) * 60.0f;
    // The last ratio is taken as top gear, so the list must not be empty and must end with the
    // highest gear.
    const float topRatio = car.gearboxSettings.ratios.back();
    // For 180 km/h and a wheel radius of 0.32 the wheel turns at about 1610 rpm, so a top ratio of
    // 1 would need a final drive of about 4.2. Outside 2.8 to 5.6 the limit wins, and top speed no
    // longer falls at the same engine speed.
    car.gearboxSettings.finalDrive = std::clamp(6800.0f / (topRatio * wheelRpm), 2.8f, 5.6f);
    // A braking figure of 50 gives a torque of 2900, and 100 gives 4000. The constant part leaves
    // even a car rated 0 with working brakes.
    car.brakeTorque = 1800.0f + 22.0f * stats.braking;
    // Light engine braking: through the countdown the car rolls on with the
    // handbrake's brakes off below the minimum speed, and should not stall.
    car.engineSettings.engineBraking = 25.0f;
    // Handling widens only the steering left at high speed: 55 gives 4.65, 100 gives 6. The
    // low-speed angle on the next line is the same for all cars.
    car.highSpeedSteerAngle = 3.0f + 0.03f * stats.handling;
    car.steerAngle = 32.0f;
    car.highSpeedSteerAngleAtSpeed = 90.0f;
    car.engineClip = engine::assets<engine::AudioClip>().find(std::string(kEngineLoopClip));
    car.soundsAtListener = true;
    car.hornClip = engine::assets<engine::AudioClip>().find(std::string(kHornClip));
    // Only the Road layer counts as ground, which leaves out the car's own parts on the Player
    // layer. The layer index is used unchecked, so a layer named "Road" has to exist.
    car.groundLayers = engine::layerBit(*gameplay::gameLayerIndex("Road"));
}

// Where the race camera's bonnet and chase views sit on this car.
void addCameraMarkers(engine::SceneObject& car, const BodyStyle& s) {
    // The markers are made in the car's own scene and as its children, so they belong to the
    // template and move with the car.
    engine::Scene& templates = *car.scene();
    engine::SceneObject& hood = templates.createObject("Hood Camera", &car.transform());
    // At the driver's eye, so the bonnet view looks over the dashboard.
    hood.transform().setLocalPosition(driverEye(s));
    hood.addComponent<gameplay::HoodCamera>();
    engine::SceneObject& chase = templates.createObject("TPS Camera", &car.transform());
    // Measured from the body, so longer cars push the camera further back: a length of 3.85 puts
    // it at z -6.025, the van's 4.9 at -6.55.
    chase.transform().setLocalPosition({0.0f, s.height() + 0.95f, -(s.body.z * 0.5f + 4.1f)});
    chase.addComponent<gameplay::TPSCamera>();
}

// The object is made in the runtime's template scene under the given name. The returned reference
// lets the caller add more to the template, as is done for the van.
engine::SceneObject& buildCar(const std::string& name, const CarLook& look, const Stats& stats) {
    engine::SceneObject& car = engine::runtime().templates().createObject(name);
    const BodyStyle& s = look.style;
    vehicle::CarLayout layout;
    layout.mass = look.mass;
    // The box includes 85% of the cabin's height, not all of it: the first car's is 0.6 + 0.62 *
    // 0.85, about 1.13 high.
    layout.bodySize = {s.body.x, s.body.y + s.cabinHeight * 0.85f, s.body.z};
    layout.groundClearance = s.clearance;
    layout.wheelBase = s.wheelBase;
    layout.track = s.track();
    layout.wheelRadius = s.wheelRadius;
    // Set 0.15 above the underside, well below the middle of the body, because a low centre of
    // mass resists rolling over in bends. The lowest car gets 0.28, the van 0.45.
    layout.centerOfMassHeight = s.clearance + 0.15f;
    // Creates the chassis, the wheel models and the lamps that the steps below fill in or move, so
    // it has to come first.
    auto& controller = vehicle::assembleCar<gameplay::HighwayVehicleController>(car, layout);
    tune(controller, stats, s.wheelRadius);

    const LookMaterials materials = lookMaterials(look.paint, look.accent, look.rim);
    engine::MeshBuilder body;
    addCarBody(body, s, materials);
    // The body hangs on the chassis rather than on the car's root, so it follows any movement the
    // chassis makes of its own.
    attachParts(*controller.chassis, body.build(name));
    // One set of wheel parts is built and attached to every wheel model, so all wheels of a car
    // look alike.
    const auto wheel = wheelParts(s, materials);
    for (const auto& model : controller.wheelModels)
        attachParts(*model, wheel);

    const LampPlaces lamps = lampPlaces(s);
    // Moves each lamp 0.045 out of the body, forwards for the headlights and, by subtraction,
    // backwards for the brake lights, so the glow does not sit inside the lens.
    const glm::vec3 ahead(0.0f, 0.0f, 0.045f);
    // The lamp places are given for the right side; flipping the sign of x gives the left.
    const glm::vec3 mirror(-1.0f, 1.0f, 1.0f);
    placeLamp(car, "Headlight L", lamps.head * mirror + ahead, 0.5f);
    placeLamp(car, "Headlight R", lamps.head + ahead, 0.5f);
    placeLamp(car, "Brakelight L", lamps.tail * mirror - ahead, 0.42f);
    placeLamp(car, "Brakelight R", lamps.tail - ahead, 0.42f);
    addHeadlightBeams(car, {"Headlight L", "Headlight R"});
    // The shadow is 15% wider and 5% longer than the body, so it shows round the edges: about 2.0
    // by 4.04 under the first car.
    addBlobShadow(car, {s.body.x * 1.15f, s.body.z * 1.05f});
    addCrashFeel(car, lamps.head + glm::vec3(0.14f, 0.0f, 0.045f));
    car.addComponent<SpeedSounds>();
    addBoostGlow(car, exhaustMouths(s));

    addCameraMarkers(car, s);
    addDashboard(car, s, stats.maxSpeed);
    // Has to follow the steps that add children, or the markers, lamps and dashboard would keep
    // their earlier layer. The layer index is used unchecked, so "Player" must exist.
    setLayerBelow(car, *gameplay::gameLayerIndex("Player"));
    car.addComponent<gameplay::VX_PlayerHandler>();
    auto& mods = car.addComponent<menus::VX_ModApplier>();
    // The part is found by the name "Paint", which must match the body's painted part. If none is
    // found, the renderer stays unset and the rest of the car is still built.
    if (engine::Transform* paint = controller.chassis->transform().find("Paint"))
        mods.bodyRenderer = paint->sceneObject().getComponent<engine::MeshRenderer>();
    // Five upgrade steps take each figure this far above the car's own.
    mods.maxUpgradeSpeed = controller.maxSpeed * 1.2f;
    // These limits read the controller's tuned values, so tune must have run. With handling 55 the
    // angle can grow from 4.65 to about 6.98, and with braking 50 the torque from 2900 to 4205.
    mods.maxUpgradeHandling = controller.highSpeedSteerAngle * 1.5f;
    mods.maxUpgradeBrake = controller.brakeTorque * 1.45f;
    return car;
}

// The bomb on the courier's roof: its case, the blinking lamp that VX_Bomb finds.
void addBomb(engine::SceneObject& car, const BodyStyle& s) {
    engine::Scene& templates = *car.scene();
    engine::SceneObject& bomb = templates.createObject("Bomb", &car.transform());
    // The offset of 0.12 is half the case's height of 0.24, so the case rests on the roof instead
    // of sinking into it.
    bomb.transform().setLocalPosition({0.0f, s.height() + 0.12f, -0.6f});
    bomb.addComponent<gameplay::VX_Bomb>();
    engine::MeshBuilder look;
    look.add(*engine::makeBevelledBox({0.7f, 0.24f, 0.5f}, 0.05f), glm::mat4(1.0f),
             litMaterial("Bomb Case", glm::vec4(0.12f, 0.13f, 0.12f, 1.0f), 20.0f));
    look.add(*engine::makeCylinder(0.06f, 0.08f, 8), placedAt({0.0f, 0.15f, 0.0f}),
             glowMaterial("Bomb Lens", glm::vec4(0.5f, 0.05f, 0.03f, 1.0f)));
    attachParts(bomb, look.build("Bomb"));
    // A child of the bomb, not of the car, so its position is counted from the case: 0.22 up puts
    // it just above the lens.
    engine::SceneObject& lampObject = templates.createObject("Bomb Light", &bomb.transform());
    lampObject.transform().setLocalPosition({0.0f, 0.22f, 0.0f});
    auto& lamp = lampObject.addComponent<engine::Light>();
    lamp.setType(engine::LightType::Point);
    lamp.setColour({1.0f, 0.12f, 0.05f, 1.0f});
    lamp.setRange(6.0f);
    // Starts dark; the light shows only once something raises its intensity.
    lamp.setIntensity(0.0f);
    lamp.setGlowSize(0.9f);
}

}  // namespace

// Templates take their names from the catalog, so a car can be found by the same name there and in
// the template scene. Run it once the catalog is filled, since cars added later get no template.
void registerPlayerCars() {
    const auto& catalog = gameplay::VX_PlayerCars::Instance();
    for (std::size_t i = 0; i < catalog.cars.size(); ++i) {
        const gameplay::Cars& entry = catalog.cars[i];
        // The look goes by position and the figures by entry, so reordering the catalog gives a
        // car another body while its speed, handling and braking stay its own.
        buildCar(entry.playerCar.name(), lookFor(i),
                 {entry.maxSpeed, entry.maxHandling, entry.maxBraking});
    }
    const CarLook courier = courierLook();
    // The van is not among the catalog's cars, so its figures are written here. At 170 km/h it
    // gets the lowest torque factor, 0.95, and its braking of 55 gives a torque of 3010.
    engine::SceneObject& van =
        buildCar(catalog.bombedVehicleForBombMode.name(), courier, {170.0f, 50.0f, 55.0f});
    addBomb(van, courier.style);
}

}  // namespace content
