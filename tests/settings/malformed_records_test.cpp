// A record that is missing or malformed is reported with its file and field.

#include <gtest/gtest.h>

#include <functional>

#include "asset_folder.h"
#include "gameplay/settings/vx_cb_properties.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "gameplay/settings/vx_wheels.h"
#include "platform/engine/resources.h"

namespace gameplay {
namespace {

using nlohmann::json;

void loadRecord(const std::string& record, const engine::Resources& resources) {
    if (record == "VX_CorvaneProperties")
        VX_CorvaneProperties::load(resources);
    if (record == "VX_PlayerCars")
        VX_PlayerCars::load(resources);
    if (record == "VX_Wheels")
        VX_Wheels::load(resources);
    if (record == "VX_CBProperties")
        VX_CBProperties::load(resources);
}

struct BrokenRecord {
    const char* record;
    std::function<void(json&)> damage;
    const char* field;
    const char* expected;  // a fragment of the message
};

TEST(MalformedSettings, EachFaultNamesFileFieldAndExpectation) {
    const BrokenRecord cases[] = {
        {"VX_CorvaneProperties", [](json& j) { j.erase("_minimumCollisionForGameOver"); },
         "_minimumCollisionForGameOver", "missing"},
        {"VX_CorvaneProperties", [](json& j) { j["_defaultBloom"] = "yes"; }, "_defaultBloom",
         "expected true or false, found string"},
        {"VX_CorvaneProperties", [](json& j) { j["_minimumSpeedForGainScore"] = 60.5; },
         "_minimumSpeedForGainScore", "whole number"},
        {"VX_CorvaneProperties", [](json& j) { j["_totalNearMissMoneyMP"] = -5; },
         "_totalNearMissMoneyMP", "0 or more"},
        {"VX_CorvaneProperties",
         [](json& j) {
             j["_defaultBodyColor"] = {1, 0, 0};
         },
         "_defaultBodyColor", "[red, green, blue, alpha]"},
        {"VX_CorvaneProperties",
         [](json& j) {
             j["_defaultBodyColor"] = {1, 0, "0", 1};
         },
         "_defaultBodyColor", "[red, green, blue, alpha]"},
        {"VX_CorvaneProperties", [](json& j) { j["trafficCarsLayer"] = {"TraficCar"}; },
         "trafficCarsLayer", "\"TrafficCar\""},
        {"VX_CorvaneProperties", [](json& j) { j["trafficCarsLayer"] = 12; }, "trafficCarsLayer",
         "exactly one layer"},
        {"VX_CorvaneProperties", [](json& j) { j["trafficCarsLayer"] = -4; }, "trafficCarsLayer",
         "layer mask"},
        {"VX_CorvaneProperties", [](json& j) { j["trafficCarsLayer"] = 1LL << 33; },
         "trafficCarsLayer", "below 2^32"},
        {"VX_CorvaneProperties", [](json& j) { j.erase("gameplayClips"); }, "gameplayClips",
         "missing"},
        {"VX_CorvaneProperties",
         [](json& j) {
             j["mainMenuClips"] = {"VX_MenuTheme", 7};
         },
         "mainMenuClips", "sound clip name"},
        {"VX_CorvaneProperties", [](json& j) { j["sirenAudioClip"] = ""; }, "sirenAudioClip",
         "name of a sound clip"},
        {"VX_CorvaneProperties", [](json& j) { j["attachableSiren"] = nullptr; }, "attachableSiren",
         "missing"},
        {"VX_CorvaneProperties", [](json& j) { j["tailLightTrail"] = "VX_TailLightTrail"; },
         "tailLightTrail", "no such field"},
        {"VX_PlayerCars", [](json& j) { j["cars"][1]["price"] = "12000"; }, "cars[1].price",
         "expected a whole number, found string"},
        {"VX_PlayerCars", [](json& j) { j["cars"][2].erase("playerCar"); }, "cars[2].playerCar",
         "missing"},
        {"VX_PlayerCars", [](json& j) { j["cars"][3]["playerCar"] = ""; }, "cars[3].playerCar",
         "name of an object template"},
        {"VX_PlayerCars", [](json& j) { j["cars"][0] = "VX_Pipit"; }, "cars[0]",
         "object of fields"},
        {"VX_PlayerCars", [](json& j) { j["cars"][4]["colour"] = "red"; }, "cars[4].colour",
         "no such field"},
        {"VX_PlayerCars", [](json& j) { j["cars"] = json::array(); }, "cars", "at least one entry"},
        {"VX_PlayerCars", [](json& j) { j.erase("bombedVehicleForBombMode"); },
         "bombedVehicleForBombMode", "missing"},
        {"VX_Wheels", [](json& j) { j["wheels"][4].erase("unlocked"); }, "wheels[4].unlocked",
         "missing"},
        {"VX_Wheels",
         [](json& j) {
             j["wheels"] = {{"wheel", "VX_Wheel_Steel"}};
         },
         "wheels", "list of at least one entry"},
        {"VX_CBProperties", [](json& j) { j["showAdsOnEachGameOver"] = 2.5; },
         "showAdsOnEachGameOver", "whole number"},
        {"VX_CBProperties",
         [](json& j) {
             j = json::array({1, 2});
         },
         "", "object of fields"},
    };
    for (const BrokenRecord& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.field);
        testing::AssetFolder folder;
        json record = folder.read(c.record);
        c.damage(record);
        folder.write(c.record, record);
        try {
            loadRecord(c.record, engine::Resources(folder.root()));
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::ResourceError& error) {
            EXPECT_EQ(error.field(), c.field);
            EXPECT_EQ(error.file(), folder.file(c.record).string());
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
        }
    }
}

TEST(MalformedSettings, EmptyMusicListsAreValidAndMeanNoMusic) {
    testing::AssetFolder folder;
    json record = folder.read("VX_CorvaneProperties");
    record["mainMenuClips"] = json::array();
    record["gameplayClips"] = json::array();
    folder.write("VX_CorvaneProperties", record);
    const auto loaded = VX_CorvaneProperties::load(engine::Resources(folder.root()));
    EXPECT_TRUE(loaded.mainMenuClips.empty());
    EXPECT_TRUE(loaded.gameplayClips.empty());
}

TEST(MalformedSettings, MissingOrUnparsableFilesNameTheFile) {
    testing::AssetFolder folder;
    std::filesystem::remove(folder.file("VX_Wheels"));
    folder.writeText("VX_PlayerCars", "{ \"cars\": [ ");
    const engine::Resources resources(folder.root());
    EXPECT_THROW(
        {
            try {
                VX_Wheels::load(resources);
            } catch (const engine::ResourceError& error) {
                EXPECT_NE(std::string(error.what()).find("VX_Wheels.json"), std::string::npos);
                throw;
            }
        },
        engine::ResourceError);
    EXPECT_THROW(
        {
            try {
                VX_PlayerCars::load(resources);
            } catch (const engine::ResourceError& error) {
                EXPECT_NE(std::string(error.what()).find("not valid JSON"), std::string::npos);
                throw;
            }
        },
        engine::ResourceError);
}

}  // namespace
}  // namespace gameplay
