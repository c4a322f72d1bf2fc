// The content the settings records name, and what the templates carry.

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "content/effect_templates.h"
#include "content/traffic_cars.h"
#include "gameplay/driving/highway_vehicle_controller.h"
#include "gameplay/run/vx_bomb.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "gameplay/world/vx_traffic_car.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"

namespace app_test {
namespace {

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
        // Music is made on demand: what its maker makes has the length the
        // clip declared (silent runs go by that length).
        EXPECT_NO_THROW(made->sample(made->frames() - 1, 0)) << clip->name();
    }
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
}

TEST_F(GameFixture, PlayerCarsDriveAndScoreWithStatsRisingAlongTheCatalog) {
    const auto& catalog = gameplay::VX_PlayerCars::Instance();
    float previousBrake = 0.0f;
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

TEST_F(GameFixture, TrafficTemplatesAreFloatingBodiesOnTheTrafficLayer) {
    const auto& names = content::trafficTemplateNames();
    for (const char* kind : {"Car", "SUV", "Van", "Pickup", "Truck", "Bus"}) {
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return name.find(std::string("_") + kind + "_") != std::string::npos;
        })) << kind;
    }
    const std::uint32_t trafficMask = gameplay::VX_CorvaneProperties::Instance().trafficCarsLayer;
    for (const auto& name : names) {
        const engine::SceneObject* car = engine.findTemplate(name);
        ASSERT_NE(car, nullptr) << name;
        EXPECT_EQ(engine::layerBit(car->layer()), trafficMask) << name;
        const auto* body = car->getComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr) << name;
        EXPECT_FALSE(body->useGravity());
        const auto* box = car->getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_GT(box->center().y - box->size().y * 0.5f, 0.0f) << name << " floats above the road";
        const auto* traffic = car->getComponent<gameplay::VX_TrafficCar>();
        ASSERT_NE(traffic, nullptr);
        // Body, glass and one draw per axle that turns.
        EXPECT_GE(traffic->wheelModels.size(), 2u) << name;
        EXPECT_LE(renderersBelow(*car), 3 + static_cast<int>(traffic->wheelModels.size())) << name;
    }
}

}  // namespace
}  // namespace app_test
