// The shipped records: they load, and they hold a game worth playing.

#include <gtest/gtest.h>

#include <set>

#include "asset_folder.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/settings/vx_cb_properties.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "gameplay/settings/vx_wheels.h"
#include "platform/engine.h"
#include "platform/engine/resources.h"

namespace gameplay {
namespace {

// The local static is built on the first call and then shared by the tests that read the shipped
// folder. They only load from it; tests that edit records make an AssetFolder.
const engine::Resources& shipped() {
    static const engine::Resources resources(SHIPPED_ASSETS);
    return resources;
}

TEST(ShippedSettings, TuningMoneyAndOptionsAreUsable) {
    engine::Engine engine;  // the named clips are the engine's
    const auto p = VX_CorvaneProperties::load(shipped());
    EXPECT_GT(p._minimumSpeedForGainScore, 0);
    // The high-speed threshold has to lie above the one for gaining score, otherwise the two would
    // coincide or swap order.
    EXPECT_GT(p._minimumSpeedForHighSpeed, p._minimumSpeedForGainScore);
    EXPECT_GT(p._minimumCollisionForGameOver, 0);
    for (int money : {p._totalDistanceMoneyMP, p._totalNearMissMoneyMP, p._totalOverspeedMoneyMP,
                      p._totalOppositeDirectionMP}) {
        EXPECT_GT(money, 0);
    }
    // Only the first three channels are checked as a range. Alpha is checked on its own below,
    // because it must be exactly 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(p._defaultBodyColor[i], 0.0f);
        EXPECT_LE(p._defaultBodyColor[i], 1.0f);
    }
    EXPECT_EQ(p._defaultBodyColor.a, 1.0f);
    // The record stores a mask, not an index: a layer with index 8 would be stored as 1 << 8,
    // which is 256.
    EXPECT_EQ(p.trafficCarsLayer, 1u << *gameLayerIndex("TrafficCar"));

    EXPECT_FALSE(p.mainMenuClips.empty());
    EXPECT_FALSE(p.gameplayClips.empty());
    // Sounds named after their clip share one object per name, so the named
    // one-shot clips must differ.
    std::set<std::string> oneShots;
    for (const ClipRef* clip :
         {&p.buttonClickAudioClip, &p.nearMissAudioClip, &p.labelSlideAudioClip,
          &p.countingPointsAudioClip, &p.bombTimerAudioClip, &p.sirenAudioClip}) {
        EXPECT_FALSE(clip->name().empty());
        oneShots.insert(clip->name());
    }
    // The set drops repeated names, so it reaches six only when all six clips above differ.
    EXPECT_EQ(oneShots.size(), 6u);
    for (const TemplateRef* t : {&p.tailLightTrails, &p.attachableSiren, &p.explosionEffect}) {
        EXPECT_FALSE(t->name().empty());
    }
}

TEST(ShippedSettings, CarCatalogStartsFreeAndClimbsInPrice) {
    const auto catalog = VX_PlayerCars::load(shipped());
    // This has to be an ASSERT: front() below is undefined on an empty list, so the test must stop
    // here.
    ASSERT_GE(catalog.cars.size(), 6u);
    const Cars& first = catalog.cars.front();
    // The first car can be had without money in either of two ways, by a price of zero or less or
    // by the unlocked flag.
    EXPECT_TRUE(first.price <= 0 || first.unlocked);
    std::set<std::string> names;
    for (std::size_t i = 0; i < catalog.cars.size(); ++i) {
        const Cars& car = catalog.cars[i];
        SCOPED_TRACE(car.playerCar.name());
        names.insert(car.playerCar.name());
        // The first car has no predecessor, and i - 1 would wrap around to a huge index.
        if (i == 0)
            continue;
        EXPECT_FALSE(car.unlocked);
        // Equal prices fail too: each car must cost more and go faster than the one before it.
        EXPECT_GT(car.price, catalog.cars[i - 1].price);
        EXPECT_GT(car.maxSpeed, catalog.cars[i - 1].maxSpeed);
    }
    // Per-car saved state is keyed by the car object's name: distinct
    // templates keep the cars apart, and the bomb car has keys of its own.
    EXPECT_EQ(names.size(), catalog.cars.size());
    EXPECT_FALSE(catalog.bombedVehicleForBombMode.name().empty());
    EXPECT_EQ(names.count(catalog.bombedVehicleForBombMode.name()), 0u);
}

TEST(ShippedSettings, WheelCatalogHasAFreeSetAndPricedOnes) {
    const auto catalog = VX_Wheels::load(shipped());
    ASSERT_GE(catalog.wheels.size(), 6u);
    // Entry 0 is what every car wears until the player buys another.
    EXPECT_TRUE(catalog.wheels.front().unlocked || catalog.wheels.front().price <= 0);
    std::set<std::string> names;
    // Starts at 1 because each price is compared with the entry before it; the free entry 0 was
    // checked above.
    for (std::size_t i = 1; i < catalog.wheels.size(); ++i) {
        EXPECT_FALSE(catalog.wheels[i].unlocked);
        EXPECT_GT(catalog.wheels[i].price, catalog.wheels[i - 1].price);
    }
    for (const Wheels& w : catalog.wheels)
        names.insert(w.wheel.name());
    EXPECT_EQ(names.size(), catalog.wheels.size());
}

// Defaults are checked twice: on objects built in code, and on records loaded with the optional
// fields left out. The two must agree, so a default changed in one place only shows up here.
TEST(SettingsDefaults, NewEntriesAndAbsentFieldsTakeTheirDefaults) {
    const Cars car;
    EXPECT_EQ(car.price, 25000);
    EXPECT_FALSE(car.unlocked);
    EXPECT_EQ(car.maxSpeed, 0.0f);
    const VX_CBProperties ads;
    EXPECT_TRUE(ads.showAdsOnMainMenu);
    EXPECT_TRUE(ads.showAdsOnGameOver);
    EXPECT_EQ(ads.showAdsOnEachGameOver, 3);

    testing::AssetFolder folder;
    // The braces build an object whose cars list holds one object with playerCar as its only
    // field. That field and the bomb vehicle are given because neither may be missing.
    folder.write("VX_PlayerCars",
                 {{"bombedVehicleForBombMode", "Bomb"}, {"cars", {{{"playerCar", "Plain"}}}}});
    // An empty object is a valid record here, since all three fields have defaults.
    folder.write("VX_CBProperties", nlohmann::json::object());
    const engine::Resources resources(folder.root());
    const auto catalog = VX_PlayerCars::load(resources);
    ASSERT_EQ(catalog.cars.size(), 1u);
    EXPECT_EQ(catalog.cars[0].playerCar.name(), "Plain");
    EXPECT_EQ(catalog.cars[0].price, 25000);
    EXPECT_FALSE(catalog.cars[0].unlocked);
    EXPECT_EQ(catalog.cars[0].maxBraking, 0.0f);
    const auto loadedAds = VX_CBProperties::load(resources);
    EXPECT_TRUE(loadedAds.showAdsOnMainMenu);
    EXPECT_TRUE(loadedAds.showAdsOnGameOver);
    EXPECT_EQ(loadedAds.showAdsOnEachGameOver, 3);
}

// The layer can be given by name or as a number. 1u << 31 is 2147483648, the highest single bit,
// which would not fit a signed 32-bit integer, so the value must stay unsigned from the file to
// the field.
TEST(SettingsLayers, TrafficLayerMayBeARawMask) {
    testing::AssetFolder folder;
    auto json = folder.read("VX_CorvaneProperties");
    json["trafficCarsLayer"] = 1u << 31;
    folder.write("VX_CorvaneProperties", json);
    EXPECT_EQ(VX_CorvaneProperties::load(engine::Resources(folder.root())).trafficCarsLayer,
              1u << 31);
}

}  // namespace
}  // namespace gameplay
