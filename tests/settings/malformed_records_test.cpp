// A record that is missing or malformed is reported with its file and field.

#include <gtest/gtest.h>

#include <functional>

#include "asset_folder.h"
#include "gameplay/settings/vx_cb_properties.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "gameplay/settings/vx_wheels.h"
#include "platform/engine.h"
#include "platform/engine/resources.h"

namespace gameplay {
namespace {

using nlohmann::json;

// Picks the load function by record name and drops the result, since the callers only care whether
// it throws. A name that matches none of the four loads nothing, and the calling test then reports
// that no error came.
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

// One row of the table below: damage edits the parsed record in place, and the other members say
// what the resulting error must contain.
struct BrokenRecord {
    const char* record;
    std::function<void(json&)> damage;
    // The full path of the field, with list positions, as in cars[1].price. It is compared
    // exactly, and is empty when the fault lies in the record as a whole.
    const char* field;
    const char* expected;  // a fragment of the message
};

TEST(MalformedSettings, EachFaultNamesFileFieldAndExpectation) {
    engine::Engine engine;  // the named clips are the engine's
    // Each row makes one fault in an otherwise shipped record. Limits are tried just outside the
    // allowed range: 257 bytes against 256, 1001 entries against 1000, and -2147483649, one below
    // the smallest 32-bit integer. A layer mask of 12 is binary 1100, two bits and so two layers,
    // where one is required. A null value counts as missing, and a misspelt key is reported under
    // the misspelt name.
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
             // Three numbers leave out alpha, which has no default inside a colour that is given.
             j["_defaultBodyColor"] = {1, 0, 0};
         },
         "_defaultBodyColor", "[red, green, blue, alpha]"},
        {"VX_CorvaneProperties",
         [](json& j) {
             // The length is right here, but the third entry is text, so the type of the entries
             // is checked as well as their count.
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
             // One good name does not excuse the list: the number after it is refused, and the
             // error names the list without a position.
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
             // The nested braces build an object with the key wheel, not a list holding one entry,
             // so this is a single entry written where the list belongs.
             j["wheels"] = {{"wheel", "VX_Wheel_Steel"}};
         },
         "wheels", "list of at least one entry"},
        {"VX_CorvaneProperties", [](json& j) { j["_totalNearMissMoneyMP"] = 4294967296LL; },
         "_totalNearMissMoneyMP", "a whole number within 32 bits"},
        {"VX_PlayerCars", [](json& j) { j["cars"][1]["price"] = 4294967296LL; }, "cars[1].price",
         "a whole number within 32 bits"},
        {"VX_PlayerCars", [](json& j) { j["cars"][1]["price"] = -2147483649LL; }, "cars[1].price",
         "a whole number within 32 bits"},
        {"VX_PlayerCars", [](json& j) { j["cars"][0]["maxSpeed"] = 1e300; }, "cars[0].maxSpeed",
         "a number within the 32-bit float range"},
        {"VX_PlayerCars", [](json& j) { j["cars"][0]["maxBraking"] = -1e39; }, "cars[0].maxBraking",
         "a number within the 32-bit float range"},
        {"VX_CorvaneProperties",
         [](json& j) {
             // 1e39 fits a double but is beyond the largest float, about 3.4e38. It parses as a
             // number and has to be refused when it is narrowed.
             j["_defaultBodyColor"] = {1, 0, 1e39, 1};
         },
         "_defaultBodyColor", "within the float range"},
        {"VX_CorvaneProperties", [](json& j) { j["sirenAudioClip"] = std::string(257, 's'); },
         "sirenAudioClip", "a text of at most 256 bytes"},
        {"VX_CorvaneProperties",
         [](json& j) { j["gameplayClips"] = json::array({std::string(300, 'g')}); },
         "gameplayClips", "of at most 256 bytes"},
        {"VX_Wheels", [](json& j) { j["wheels"] = json(json::array_t(1001, j["wheels"][0])); },
         "wheels", "at most 1000"},
        {"VX_CBProperties", [](json& j) { j["showAdsOnEachGameOver"] = 2.5; },
         "showAdsOnEachGameOver", "whole number"},
        {"VX_CBProperties",
         [](json& j) {
             // The whole record becomes a list, so there is no field to blame and the expected
             // name is empty.
             j = json::array({1, 2});
         },
         "", "object of fields"},
    };
    // Every case gets a fresh folder, so the damage of one row cannot hide or cause the error of
    // the next.
    for (const BrokenRecord& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.field);
        testing::AssetFolder folder;
        json record = folder.read(c.record);
        // The order matters: the intact copy is read, damaged in memory and written back before
        // the loader opens it.
        c.damage(record);
        folder.write(c.record, record);
        try {
            // A load that returns normally falls through to the failure on the next line, so a
            // fault that is silently accepted fails its case.
            loadRecord(c.record, engine::Resources(folder.root()));
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::ResourceError& error) {
            EXPECT_EQ(error.field(), c.field);
            // The error must carry the full path inside this case's own folder, not just the
            // record's name.
            EXPECT_EQ(error.file(), folder.file(c.record).string());
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
        }
    }
}

// Faults in the file itself, before any field is read: each names the file
// and the field where reading stopped.
TEST(MalformedSettings, FaultsOfTheFileNameTheFieldWhereReadingStopped) {
    // Puts a member in front of all others by working on the text: dump() starts with the opening
    // brace, substr(1) drops it, and a new brace and the member take its place. With a member "x":
    // 2, the text {"a":1} becomes {"x": 2,"a":1}. If the record already has that field, it now
    // appears twice, which a parsed json object could not express. The record must not be empty,
    // or the comma would have nothing after it.
    const auto firstField = [](const std::string& record, const std::string& field) {
        return [record, field](const testing::AssetFolder& folder) {
            const std::string text = folder.read(record).dump();
            folder.writeText(record, "{" + field + "," + text.substr(1));
        };
    };
    // Replaces the first occurrence in the compact text, which is why the patterns have no space
    // after the colon. The first price belongs to cars[0]. Replacing its key turns "price":5 into
    // "price":-1e400,"x":5, where the extra key takes over the old value and keeps the syntax
    // valid. The text searched for must be present, as replace throws when given npos.
    const auto replaced = [](const std::string& record, const std::string& from,
                             const std::string& to) {
        return [record, from, to](const testing::AssetFolder& folder) {
            std::string text = folder.read(record).dump();
            text.replace(text.find(from), from.size(), to);
            folder.writeText(record, text);
        };
    };
    // Here damage receives the folder instead of parsed JSON, because repeated keys, overflowing
    // numbers and a wrong kind of file exist only on disk.
    const struct {
        const char* record;
        std::function<void(const testing::AssetFolder&)> damage;
        const char* field;
        const char* expected;
    } cases[] = {
        {"VX_CorvaneProperties",
         firstField("VX_CorvaneProperties", "\"_minimumSpeedForGainScore\": 1e400"),
         "_minimumSpeedForGainScore", "number overflow"},
        {"VX_PlayerCars", replaced("VX_PlayerCars", "\"price\":", "\"price\":-1e400,\"x\":"),
         "cars[0].price", "number overflow"},
        {"VX_CorvaneProperties", firstField("VX_CorvaneProperties", "\"_defaultBloom\": true"),
         "_defaultBloom", "expected each field once, found it twice"},
        {"VX_PlayerCars", replaced("VX_PlayerCars", "\"price\":", "\"unlocked\":true,\"price\":"),
         "cars[0].unlocked", "expected each field once"},
        {"VX_Wheels",
         [](const testing::AssetFolder& folder) {
             // The path still exists but is now a directory, so a check for existence alone would
             // not catch it.
             std::filesystem::remove(folder.file("VX_Wheels"));
             std::filesystem::create_directory(folder.file("VX_Wheels"));
         },
         "", "the file is missing or not a regular file"},
        {"VX_CBProperties",
         [](const testing::AssetFolder& folder) {
             // 2 << 20 is 2097152 letters, about twice the limit. The text is valid JSON with a
             // wrong type in one field, yet the size is what must be reported, with no field
             // named.
             folder.writeText("VX_CBProperties",
                              "{\"showAdsOnMainMenu\": \"" + std::string(2 << 20, 'a') + "\"}");
         },
         "", "the file is larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.expected);
        testing::AssetFolder folder;
        c.damage(folder);
        try {
            loadRecord(c.record, engine::Resources(folder.root()));
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::ResourceError& error) {
            EXPECT_EQ(error.field(), c.field) << error.what();
            EXPECT_EQ(error.file(), folder.file(c.record).string());
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
        }
    }
}

// The music lists may be empty, unlike the car list, whose empty form is refused in the table
// above. The fields still have to be present: leaving gameplayClips out is an error.
TEST(MalformedSettings, EmptyMusicListsAreValidAndMeanNoMusic) {
    engine::Engine engine;  // the named clips are the engine's
    testing::AssetFolder folder;
    json record = folder.read("VX_CorvaneProperties");
    record["mainMenuClips"] = json::array();
    record["gameplayClips"] = json::array();
    folder.write("VX_CorvaneProperties", record);
    const auto loaded = VX_CorvaneProperties::load(engine::Resources(folder.root()));
    EXPECT_TRUE(loaded.mainMenuClips.empty());
    EXPECT_TRUE(loaded.gameplayClips.empty());
}

// Both files are spoilt in one folder, and each load must report the fault of the record it was
// asked for.
TEST(MalformedSettings, MissingOrUnparsableFilesNameTheFile) {
    testing::AssetFolder folder;
    std::filesystem::remove(folder.file("VX_Wheels"));
    // The text stops inside the list, so the parser fails before there is a value whose fields
    // could be checked.
    folder.writeText("VX_PlayerCars", "{ \"cars\": [ ");
    const engine::Resources resources(folder.root());
    EXPECT_THROW(
        {
            try {
                VX_Wheels::load(resources);
            } catch (const engine::ResourceError& error) {
                EXPECT_NE(std::string(error.what()).find("VX_Wheels.json"), std::string::npos);
                // The message is checked in the inner handler, then the exception is thrown on so
                // that EXPECT_THROW can still check its type.
                throw;
            }
        },
        engine::ResourceError);
    EXPECT_THROW(
        {
            try {
                VX_PlayerCars::load(resources);
            } catch (const engine::ResourceError& error) {
                // Only the kind of fault is looked for here, so the wording of the parser itself
                // may change.
                EXPECT_NE(std::string(error.what()).find("not valid JSON"), std::string::npos);
                throw;
            }
        },
        engine::ResourceError);
}

}  // namespace
}  // namespace gameplay
