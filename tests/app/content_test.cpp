// The content the settings records name, and what the templates carry.

#include <gtest/gtest.h>

#include <set>

#include "app_fixture.h"
#include "content/boost_glow.h"
#include "content/effect_templates.h"
#include "content/traffic_cars.h"
#include "gameplay/driving/highway_vehicle_controller.h"
#include "gameplay/run/vx_bomb.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "gameplay/world/vx_traffic_car.h"
#include "menus/mods/vx_mod_applier.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"

namespace app_test {
namespace {

// Compares the finished game content with the settings records that refer to it, reading templates
// and clips without stepping a frame. The player-car tests walk the catalogue in its stored order
// and depend on it: brake torque must climb from one entry to the next, and body shapes are
// matched to kinds by index. renderersBelow() counts mesh renderers, inactive ones included, as a
// measure of draw calls, while partBounds() supplies the mesh extents from which the silhouettes
// are worked out.
int renderersBelow(const engine::SceneObject& object) {
    return static_cast<int>(object.getComponentsInChildren<engine::MeshRenderer>(true).size());
}

TEST_F(GameFixture, EveryTemplateAndClipTheRecordsNameIsRegistered) {
    const auto& settings = gameplay::VX_CorvaneProperties::Instance();
    const auto& catalog = gameplay::VX_PlayerCars::Instance();
    std::vector<const gameplay::TemplateRef*> templates = {
        &settings.tailLightTrails, &settings.attachableSiren, &settings.explosionEffect,
        &catalog.bombedVehicleForBombMode};
    for (const auto& car : catalog.cars)
        templates.push_back(&car.playerCar);
    for (const auto* ref : templates)
        EXPECT_TRUE(*ref) << ref->name();
    EXPECT_NE(engine.findTemplate(content::kNearMissLabel), nullptr);

    std::vector<const gameplay::ClipRef*> clips = {
        &settings.buttonClickAudioClip, &settings.nearMissAudioClip,
        &settings.labelSlideAudioClip,  &settings.countingPointsAudioClip,
        &settings.bombTimerAudioClip,   &settings.sirenAudioClip};
    for (const auto& clip : settings.mainMenuClips)
        clips.push_back(&clip);
    for (const auto& clip : settings.gameplayClips)
        clips.push_back(&clip);
    for (const auto* clip : clips) {
        const auto made = clip->get();
        ASSERT_NE(made, nullptr) << clip->name();
        EXPECT_GT(made->length(), 0.0f) << clip->name();
    }
    // This comes after the lookups so that anything they logged is counted. The streamed front()
    // is evaluated only if the expectation fails, which means there is a line to read, so an empty
    // list never reaches it.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
}

// Silent runs go by the length a clip declares before it is made: what its
// maker makes must have that length (sample() throws when it does not).
TEST_F(GameFixture, EveryClipMakesTheLengthItDeclares) {
    const auto& clips = engine::assets<engine::AudioClip>();
    for (const std::string& name : clips.names()) {
        const auto clip = clips.find(name);
        ASSERT_TRUE(clip->madeOnDemand()) << name;
        // ready() has to be read before sample(), because sampling makes the clip. Asking for the
        // last frame is enough to have the whole declared length checked.
        EXPECT_FALSE(clip->ready()) << name << ": nothing is made before it is needed";
        EXPECT_NO_THROW(clip->sample(clip->frames() - 1, 0)) << name;
    }
}

TEST_F(GameFixture, PlayerCarsDriveAndScoreWithStatsRisingAlongTheCatalog) {
    const auto& catalog = gameplay::VX_PlayerCars::Instance();
    float previousBrake = 0.0f;
    // A colour of -1 in all four channels matches no ordinary paint, so the first car passes;
    // later cars are compared with their direct predecessor.
    glm::vec4 previousPaint(-1.0f);
    for (const auto& entry : catalog.cars) {
        const engine::SceneObject& car = *entry.playerCar;
        const auto* controller = car.getComponent<gameplay::HighwayVehicleController>();
        ASSERT_NE(controller, nullptr) << car.name();
        EXPECT_NE(car.getComponent<gameplay::VX_PlayerHandler>(), nullptr) << car.name();
        EXPECT_EQ(car.layer(), *gameplay::gameLayerIndex("Player"));
        EXPECT_FLOAT_EQ(controller->maxSpeed, entry.maxSpeed) << car.name();
        EXPECT_GT(controller->brakeTorque, previousBrake) << car.name();
        previousBrake = controller->brakeTorque;
        EXPECT_NE(controller->engineClip, nullptr);
        EXPECT_NE(controller->hornClip, nullptr);
        EXPECT_EQ(controller->wheelModels.size(), 4u);
        // The body, wheels and lamps, six for the cockpit's dashboard, one
        // for the driver's hands and one for the boost flame.
        EXPECT_LE(renderersBelow(car), 24) << car.name() << ": a handful of draw calls";

        // The first mesh renderer found under the chassis is taken as the painted body, so the
        // order of the chassis's children decides which colour is compared.
        const auto* body = controller->chassis->getComponentInChildren<engine::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        EXPECT_NE(body->sharedMaterial()->colour(), previousPaint)
            << car.name() << ": its own look";
        previousPaint = body->sharedMaterial()->colour();
    }
    const engine::SceneObject& courier = *catalog.bombedVehicleForBombMode;
    EXPECT_NE(courier.getComponentInChildren<gameplay::VX_Bomb>(true), nullptr);
    EXPECT_NE(courier.getComponentInChildren<engine::Light>(true), nullptr);
}

// The bounds of a built body part ("Paint", "Glass", ...) in the car's own space.
engine::Bounds partBounds(const engine::SceneObject& car, const char* part) {
    // The bounds come from the mesh itself with no transform applied, so parts can be compared
    // with one another only while they sit unmoved and unscaled under the chassis.
    const auto* controller = car.getComponent<vehicle::VehicleController>();
    const engine::Transform* found = controller->chassis->transform().find(part);
    // A fatal ASSERT needs a function returning void, so a missing part is recorded as a failure
    // and empty bounds are returned instead of following a null pointer.
    EXPECT_NE(found, nullptr) << car.name() << " has no " << part;
    if (!found)
        return {};
    return found->sceneObject().getComponent<engine::MeshFilter>()->mesh()->bounds();
}

TEST_F(GameFixture, PlayerCarsHaveSilhouettesOfTheirOwnKind) {
    struct Shape {
        float length, width, roof, deck;  // deck: from the rear glass's foot to the tail
    };
    std::vector<Shape> shapes;
    for (const auto& entry : gameplay::VX_PlayerCars::Instance().cars) {
        const engine::SceneObject& car = *entry.playerCar;
        const engine::Bounds paint = partBounds(car, "Paint");
        const engine::Bounds glass = partBounds(car, "Glass");
        // Low z is the tail. With the paint reaching back to z = -2.2 and the glass to -1.4, deck
        // is -1.4 + 2.2 = 0.8, enough for the saloon's 0.7 limit below. The roof is whichever of
        // paint and glass stands higher.
        shapes.push_back({paint.size().z, paint.size().x, std::max(paint.max().y, glass.max().y),
                          glass.min().z - paint.min().z});
        // Lamps on both sides at both ends, and four wheels.
        EXPECT_GT(partBounds(car, "Head Lens").size().x, paint.size().x * 0.6f) << car.name();
        const engine::Bounds tail = partBounds(car, "Tail Lens");
        EXPECT_GT(tail.size().x, paint.size().x * 0.6f) << car.name();
        // On the tail and inside the body's width, however its lamps are shaped;
        // the boost flame starts behind the tail, inside the width too.
        EXPECT_LE(tail.max().x, paint.max().x + 0.01f) << car.name();
        EXPECT_GE(tail.min().x, paint.min().x - 0.01f) << car.name();
        EXPECT_NEAR(tail.min().z, paint.min().z, 0.1f) << car.name();
        const auto* flame = car.getComponentInChildren<content::BoostGlow>(true);
        ASSERT_NE(flame, nullptr) << car.name();
        EXPECT_LT(flame->exhaust.z, paint.min().z) << car.name();
        EXPECT_LT(std::abs(flame->exhaust.x), paint.max().x) << car.name();
        EXPECT_EQ(car.getComponent<vehicle::VehicleController>()->wheelModels.size(), 4u);
        // The paint the garage sells goes onto the clear-coated body.
        const auto* mods = car.getComponent<menus::VX_ModApplier>();
        ASSERT_NE(mods, nullptr);
        ASSERT_TRUE(mods->bodyRenderer);
        EXPECT_EQ(mods->bodyRenderer->sharedMaterial()->shader(), engine::ShaderKind::CarPaint);
    }
    // This is fatal because the indices below need six shapes. The kinds follow catalogue order,
    // so moving an entry means changing these references too.
    ASSERT_EQ(shapes.size(), 6u) << "hatchback, saloon, coupe, muscle car, sports car, supercar";
    const Shape &hatch = shapes[0], &saloon = shapes[1], &coupe = shapes[2], &muscle = shapes[3],
                &sports = shapes[4], &super = shapes[5];
    EXPECT_LT(hatch.deck, 0.2f) << "the hatch's glass reaches the tail";
    EXPECT_GT(saloon.deck, 0.7f) << "a saloon has a boot";
    EXPECT_GT(coupe.deck, 0.2f);
    EXPECT_LT(coupe.deck, saloon.deck) << "a fastback runs further back than a notch";
    EXPECT_LT(coupe.roof, saloon.roof - 0.1f);
    // The list leaves out the car under test, since a strict comparison with itself would fail.
    // The sports car's roof list further down also leaves out the supercar, which has to be lower
    // still.
    for (const Shape& other : {hatch, saloon, coupe, sports, super})
        EXPECT_GT(muscle.length, other.length) << "the muscle car is the longest";
    for (const Shape& other : {saloon, coupe, muscle, sports, super})
        EXPECT_GT(other.length, hatch.length) << "the hatchback is the shortest";
    for (const Shape& other : {hatch, saloon, coupe, muscle})
        EXPECT_LT(sports.roof, other.roof) << "the sports car sits low";
    for (const Shape& other : {hatch, saloon, coupe, muscle, sports}) {
        EXPECT_LT(super.roof, other.roof) << "the supercar is the lowest";
        EXPECT_GT(super.width, other.width) << "and the widest";
    }
}

TEST_F(GameFixture, TrafficTemplatesAreFloatingBodiesOnTheTrafficLayer) {
    const auto& names = content::trafficTemplateNames();
    for (const char* kind : {"Car", "SUV", "Van", "Pickup", "Truck", "Bus"}) {
        // The underscores on both sides match the kind as a whole word: VX_Traffic_Car_1 contains
        // _Car_, while Car inside a longer word doesn't count.
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return name.find(std::string("_") + kind + "_") != std::string::npos;
        })) << kind;
    }
    const std::uint32_t trafficMask = gameplay::VX_CorvaneProperties::Instance().trafficCarsLayer;
    for (const auto& name : names) {
        const engine::SceneObject* car = engine.findTemplate(name);
        ASSERT_NE(car, nullptr) << name;
        // The settings hold a bit mask and the template a layer index, so the index is turned into
        // its bit first. Equality means the mask names this one layer and no other.
        EXPECT_EQ(engine::layerBit(car->layer()), trafficMask) << name;
        const auto* body = car->getComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr) << name;
        EXPECT_FALSE(body->useGravity());
        const auto* box = car->getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        // The box's underside is its centre minus half its height: centre 0.9 and height 1.4 give
        // 0.2, clear of the road. Gravity is off, so it doesn't pull the body down from there.
        EXPECT_GT(box->center().y - box->size().y * 0.5f, 0.0f) << name << " floats above the road";
        const auto* traffic = car->getComponent<gameplay::VX_TrafficCar>();
        ASSERT_NE(traffic, nullptr);
        // Body, glass and one draw per axle that turns.
        EXPECT_GE(traffic->wheelModels.size(), 2u) << name;
        EXPECT_LE(renderersBelow(*car), 3 + static_cast<int>(traffic->wheelModels.size())) << name;
    }
    // The cars come as a saloon, a hatchback and an estate.
    std::set<int> carLengths;
    for (const char* name : {"VX_Traffic_Car_1", "VX_Traffic_Car_2", "VX_Traffic_Car_3"}) {
        const auto* box = engine.findTemplate(name)->getComponent<engine::BoxCollider>();
        // Lengths are cut to whole tenths: 4.37 becomes 43 and 4.52 becomes 45. Two cars within
        // the same tenth would share one entry, and the set would end up smaller than three.
        carLengths.insert(static_cast<int>(box->size().z * 10.0f));
    }
    EXPECT_EQ(carLengths.size(), 3u);
}

}  // namespace
}  // namespace app_test
