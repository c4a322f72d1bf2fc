// The records as the game reaches them: Instance(), the start-up check and
// the stored catalog choices.

#include <gtest/gtest.h>

#include <cstdlib>

#include "asset_folder.h"
#include "gameplay/settings/catalog_choices.h"
#include "gameplay/settings/settings_startup.h"
#include "gameplay/settings/vx_cb_properties.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "gameplay/settings/vx_wheels.h"
#include "platform/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/resources.h"
#include "saved_state/saved_game.h"

namespace gameplay {
namespace {

// The first Instance() calls happen while the files exist; the files are then deleted, so later
// calls can succeed only from what is already in memory. Comparing addresses, not contents, shows
// that no second object was made.
TEST(SettingsInstance, TwoReadsGiveOneRecordLoadedOnce) {
    testing::AssetFolder folder;
    engine::Engine engine;
    engine.setResourcesRoot(folder.root());
    const VX_PlayerCars& cars = VX_PlayerCars::Instance();
    const VX_CorvaneProperties& properties = VX_CorvaneProperties::Instance();
    const VX_Wheels& wheels = VX_Wheels::Instance();
    const VX_CBProperties& ads = VX_CBProperties::Instance();

    // With the files gone a second load would fail: the records are kept.
    std::filesystem::remove_all(folder.root() / "VX_Assets");
    EXPECT_EQ(&VX_PlayerCars::Instance(), &cars);
    EXPECT_EQ(&VX_CorvaneProperties::Instance(), &properties);
    EXPECT_EQ(&VX_Wheels::Instance(), &wheels);
    EXPECT_EQ(&VX_CBProperties::Instance(), &ads);
    // This load reads the shipped folder directly, because the temporary one no longer has any
    // records to compare with.
    EXPECT_EQ(cars.cars.size(), VX_PlayerCars::load(engine::Resources(SHIPPED_ASSETS)).cars.size());
    EXPECT_EQ(gameplay::loadAllSettings(), 0);
}

TEST(SettingsStartup, ShippedRecordsLoadSilently) {
    testing::AssetFolder folder;
    // The capture is declared before the engine, so it also sees lines logged while the engine
    // starts.
    engine::LogCapture log;
    engine::Engine engine;
    engine.setResourcesRoot(folder.root());
    EXPECT_EQ(loadAllSettings(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST(SettingsStartupDeathTest, AMalformedRecordStopsTheGameWithOneLineAndCode2) {
    // The threadsafe style runs the test binary again for the child, which repeats this test from
    // its first line and so makes an asset folder of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::AssetFolder folder;
    auto cars = folder.read("VX_PlayerCars");
    cars["cars"][1]["price"] = "a lot";
    folder.write("VX_PlayerCars", cars);
    // The inner block destroys the engine before the process ends. std::exit does not run the
    // destructors of locals, so the child removes its folder by hand. The pattern allows no
    // newline before the final one, which holds the report to a single line.
    EXPECT_EXIT(
        {
            int code = 0;
            {
                engine::Engine engine;
                engine.setResourcesRoot(folder.root());
                code = loadAllSettings();
            }
            std::filesystem::remove_all(folder.root());
            std::exit(code);
        },
        ::testing::ExitedWithCode(kSettingsExitCode),
        "^Settings cannot be loaded: [^\n]*VX_PlayerCars\\.json: field 'cars\\[1\\]\\.price': "
        "expected a whole number, found string\n$");
}

TEST(CatalogChoices, StoredIndicesAreReadAgainstTheShippedCatalogs) {
    testing::AssetFolder folder;
    engine::LogCapture log;
    engine::Engine engine;
    engine.setResourcesRoot(folder.root());
    // The preferences file sits in the temporary folder, so the choices stored here vanish with
    // it.
    engine.setPreferencesPath(folder.root() / "prefs.sqlite");
    auto saved = saved_state::SavedGame::current();
    const int carCount = static_cast<int>(VX_PlayerCars::Instance().cars.size());
    const int wheelCount = static_cast<int>(VX_Wheels::Instance().wheels.size());
    saved_state::CarSave car = saved.car("VX_Pipit(Clone)");

    // The last valid index of each catalog must come back unchanged and unlogged.
    saved.setSelectedPlayerCarIndex(carCount - 1);
    car.setSelectedWheel(wheelCount - 1);
    EXPECT_EQ(selectedPlayerCarIndex(saved), carCount - 1);
    EXPECT_EQ(selectedWheelIndex(car), wheelCount - 1);
    EXPECT_TRUE(log.lines().empty());

    // One past the end and a negative index are both out of range. Each read falls back to entry 0
    // and logs one line, which makes the two lines counted below.
    saved.setSelectedPlayerCarIndex(carCount);
    car.setSelectedWheel(-2);
    EXPECT_EQ(selectedPlayerCarIndex(saved), 0);
    EXPECT_EQ(selectedWheelIndex(car), 0);
    EXPECT_EQ(log.lines().size(), 2u);

    // No colour has been stored for this car yet, so the default from the record is returned.
    EXPECT_EQ(bodyColour(car), VX_CorvaneProperties::Instance()._defaultBodyColor);
    car.setBodyColour({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(bodyColour(car), saved_state::Colour(0.0f, 1.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace gameplay
