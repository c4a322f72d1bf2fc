/*
 * Checks how the saved game maps onto keys and values in the preference store. Tests write through
 * SavedGame and CarSave and read the raw store, or plant raw values and read them back through
 * those classes. Together they fix the exact key texts, the defaults of an empty store, the limits
 * on money and on catalog indices, and the separation of one car's keys from another's. The
 * fixture gives each test its own store file and captures the log, where an index outside its
 * catalog has to leave a line.
 */
#include "saved_state/saved_game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "saved_state/encodings.h"
#include "saved_state/keys.h"
#include "temp_store.h"

namespace saved_state {
namespace {

using SavedGameTest = testing::TempStoreTest;

// Passed as the fallback to bodyColour(), so getting it back means that no colour was stored.
constexpr Colour kDefaultPaint{0.86f, 0.16f, 0.12f, 1.0f};
// Handed to the readers as catalog sizes, so the valid indices run from 0 to 5.
constexpr int kCars = 6;
constexpr int kWheels = 6;

TEST_F(SavedGameTest, BoolAndFlagReadsFollowTheEqualsOneRule) {
    struct Case {
        const char* what;
        // nullopt means that the key is not written at all, which is different from a stored 0.
        std::optional<int> stored;
        bool fallback;
        bool expected;
    };
    // Only a stored 1 reads as true. The fallback counts just for an absent key: a stored 2 reads
    // as false even when the fallback is true.
    const Case cases[] = {
        {"0", 0, true, false},
        {"1", 1, false, true},
        {"2", 2, false, false},
        {"2, default on", 2, true, false},
        {"-1", -1, true, false},
        {"absent, default off", std::nullopt, false, false},
        {"absent, default on", std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's value, without which the absent cases would read an old
        // number.
        store().deleteAll();
        if (c.stored)
            store().setInt("Flag", *c.stored);
        EXPECT_EQ(readBool(store(), "Flag", c.fallback), c.expected);
    }
    SavedGame saved(store());
    // The same rule seen through SavedGame: sound is on when absent, yet a stored 2 turns it off.
    store().setInt("sound", 2);
    EXPECT_FALSE(saved.soundOn());
    store().setInt("VR", 1);
    EXPECT_TRUE(saved.vrOn());
    writeBool(store(), "Flag", true);
    // The default -5 is neither 0 nor 1, so a write that never happened could not pass as either.
    EXPECT_EQ(store().getInt("Flag", -5), 1);
    writeBool(store(), "Flag", false);
    EXPECT_EQ(store().getInt("Flag", -5), 0);
}

TEST_F(SavedGameTest, MoneyIsAddedIn64BitsAndStoredWithinZeroAndTheLargestInteger) {
    // Held in 64 bits so that the products 3 * kLargest and -kLargest * 4 below do not overflow
    // while the table is built.
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    const struct {
        int stored;
        std::int64_t added;
        int expected;
    } cases[] = {
        {500, 1087, 1587},        {static_cast<int>(kLargest) - 5, 10, static_cast<int>(kLargest)},
        {100, -300, 0},           {0, 3 * kLargest, static_cast<int>(kLargest)},
        {1000, -kLargest * 4, 0},
    };
    SavedGame saved(store());
    for (const auto& c : cases) {
        // Each case sets its own starting amount, so the cases do not build on one another.
        saved.setCurrency(c.stored);
        saved.addCurrency(c.added);
        EXPECT_EQ(saved.currency(), c.expected) << c.stored << " + " << c.added;
    }
}

TEST_F(SavedGameTest, AnEmptyStoreIsTheFreshInstallAndReadingWritesNothing) {
    const SavedGame saved(store());
    EXPECT_EQ(saved.currency(), 0);
    EXPECT_EQ(saved.bestScore(), 0);
    EXPECT_EQ(saved.selectedPlayerCarIndex(kCars), 0);
    EXPECT_EQ(saved.selectedModeIndex(), 0);
    EXPECT_EQ(saved.totalPlayedCount(), 0);
    // Sound is the one switch here that is on in a fresh install.
    EXPECT_TRUE(saved.soundOn());
    EXPECT_FALSE(saved.vrOn());
    EXPECT_EQ(saved.vrLocation(), "");
    EXPECT_FALSE(saved.hasControllerType());
    EXPECT_EQ(saved.controllerType(), 0);
    for (ImageOption option : {ImageOption::Bloom, ImageOption::LensFlare, ImageOption::HqLights}) {
        EXPECT_FALSE(saved.hasOption(option));
    }

    const CarSave car = saved.car("Pipit(Clone)");
    EXPECT_FALSE(car.owned());
    EXPECT_EQ(car.selectedWheel(kWheels), 0);
    for (Upgrade upgrade : {Upgrade::Speed, Upgrade::Handling, Upgrade::Brake}) {
        EXPECT_EQ(car.level(upgrade), 0);
    }
    // An unpainted car shows the colour that the caller passes in.
    EXPECT_EQ(car.bodyColour(kDefaultPaint), kDefaultPaint);
    EXPECT_FALSE(car.sirenBought());
    EXPECT_FALSE(car.sirenAttached());
    for (const char* colour : {"Orange", "Red", "Green", "Blue", "Yellow", "Black", "White", "Cyan",
                               "Magenta", "Pink"}) {
        EXPECT_FALSE(car.ownsColour(colour)) << colour;
    }
    for (int wheel = 0; wheel < kWheels; ++wheel)
        EXPECT_FALSE(car.ownsWheel(wheel)) << wheel;

    // The getters above have asked for these values, so a getter that stored its default would
    // leave a key behind here.
    const std::string_view globalKeys[] = {keys::kCurrency,
                                           keys::kBestScore,
                                           keys::kSelectedPlayerCarIndex,
                                           keys::kSelectedModeIndex,
                                           keys::kTotalPlayedCount,
                                           keys::kSound,
                                           keys::kVr,
                                           keys::kVrLocation,
                                           keys::kControllerType,
                                           keys::kBloom,
                                           keys::kLensFlare,
                                           keys::kHqLights};
    for (std::string_view key : globalKeys) {
        EXPECT_FALSE(store().hasKey(std::string(key))) << key;
    }
    // Absent values are normal in a fresh install and must not be logged.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SavedGameTest, EveryKeyHasItsExactText) {
    SavedGame saved(store());
    saved.setCurrency(1500);
    saved.setBestScore(4321);
    saved.setSelectedPlayerCarIndex(2);
    saved.setSelectedModeIndex(3);
    saved.setTotalPlayedCount(7);
    // False is the opposite of the fresh-install value, so the stored 0 can only come from this
    // call.
    saved.setSoundOn(false);
    saved.setVrOn(true);
    saved.setControllerType(1);
    saved.setOption(ImageOption::Bloom, 1);
    saved.setOption(ImageOption::LensFlare, 0);
    saved.setOption(ImageOption::HqLights, 1);
    // The keys are spelled out instead of taken from the constants, so changing a constant fails
    // here. Values saved under the old text would no longer be found.
    EXPECT_EQ(store().getInt("Currency"), 1500);
    EXPECT_EQ(store().getInt("bestScoreOneWay"), 4321);
    EXPECT_EQ(store().getInt("SelectedPlayerCarIndex"), 2);
    EXPECT_EQ(store().getInt("SelectedModeIndex"), 3);
    EXPECT_EQ(store().getInt("TotalPlayedCount"), 7);
    // With -1 as the default, a stored 0 can be told from a missing key.
    EXPECT_EQ(store().getInt("sound", -1), 0);
    EXPECT_EQ(store().getInt("VR"), 1);
    EXPECT_EQ(store().getInt("ControllerType"), 1);
    EXPECT_EQ(store().getInt("Bloom"), 1);
    EXPECT_EQ(store().getInt("LensFlare", -1), 0);
    EXPECT_EQ(store().getInt("HQLights"), 1);
    // Written straight to the store, so this checks the key that vrLocation() reads.
    store().setString("VRLocation", "VR_LevelUp");
    EXPECT_EQ(saved.vrLocation(), "VR_LevelUp");

    // The name, including "(Clone)", goes unchanged in front of each of the car's keys.
    CarSave car = saved.car("Pipit(Clone)");
    car.setOwned();
    car.setSelectedWheel(3);
    // Three different levels, so two upgrades that swapped keys would be noticed.
    car.setLevel(Upgrade::Speed, 1);
    car.setLevel(Upgrade::Handling, 2);
    car.setLevel(Upgrade::Brake, 5);
    car.setBodyColour({1.0f, 0.0f, 0.0f, 1.0f});
    car.setSirenBought(true);
    car.setSirenAttached(true);
    car.markColourOwned("Red");
    car.markWheelOwned(3);
    EXPECT_EQ(store().getInt("Pipit(Clone)Owned"), 1);
    EXPECT_EQ(store().getInt("Pipit(Clone)SelectedWheel"), 3);
    EXPECT_EQ(store().getInt("Pipit(Clone)SpeedLevel"), 1);
    EXPECT_EQ(store().getInt("Pipit(Clone)HandlingLevel"), 2);
    EXPECT_EQ(store().getInt("Pipit(Clone)BrakeLevel"), 5);
    EXPECT_EQ(store().getString("Pipit(Clone)BodyColor"), "AAAAgD8AAAAAAAAAAAAAgD8=");
    EXPECT_EQ(store().getInt("Pipit(Clone)Siren"), 1);
    EXPECT_EQ(store().getInt("Pipit(Clone)SirenAttached"), 1);
    EXPECT_EQ(store().getInt("Pipit(Clone)OwnedColorRed"), 1);
    EXPECT_EQ(store().getInt("Pipit(Clone)OwnedWheel3"), 1);
    EXPECT_EQ(car.ownedColourKey("Red"), "Pipit(Clone)OwnedColorRed");
    // The wheel number is appended in plain decimal, also with two digits.
    EXPECT_EQ(car.ownedWheelKey(12), "Pipit(Clone)OwnedWheel12");
}

TEST_F(SavedGameTest, TwoCarsKeepTheirOwnKeysAcrossARestart) {
    {
        // The inner block ends the life of these objects before restart() destroys the store they
        // were made from. The code after it has to build new ones on the reopened store.
        SavedGame saved(store());
        CarSave bought = saved.car("Shrike(Clone)");
        bought.setOwned();
        bought.setLevel(Upgrade::Speed, 4);
        bought.setBodyColour({0.0f, 0.0f, 1.0f, 1.0f});
        bought.setSirenAttached(true);
        bought.markColourOwned("Red");
        bought.markWheelOwned(2);
        bought.setSelectedWheel(2);
    }
    restart();
    const SavedGame saved(store());
    const CarSave bought = saved.car("Shrike(Clone)");
    // Nothing was ever saved for this car, so any value it shows would have leaked from the first
    // one.
    const CarSave other = saved.car("Linnet(Clone)");
    EXPECT_TRUE(bought.owned());
    EXPECT_EQ(bought.level(Upgrade::Speed), 4);
    EXPECT_EQ(bought.bodyColour(kDefaultPaint), Colour(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(bought.sirenAttached());
    EXPECT_TRUE(bought.ownsColour("Red"));
    EXPECT_TRUE(bought.ownsWheel(2));
    EXPECT_EQ(bought.selectedWheel(kWheels), 2);

    EXPECT_FALSE(other.owned());
    EXPECT_EQ(other.level(Upgrade::Speed), 0);
    EXPECT_EQ(other.bodyColour(kDefaultPaint), kDefaultPaint);
    EXPECT_FALSE(other.sirenAttached());
    EXPECT_FALSE(other.ownsColour("Red"));
    EXPECT_FALSE(other.ownsWheel(2));
    EXPECT_EQ(other.selectedWheel(kWheels), 0);
}

TEST_F(SavedGameTest, StoredCatalogIndicesOutsideTheirCatalogReadAsZeroWithOneLine) {
    SavedGame saved(store());
    CarSave car = saved.car("Pipit(Clone)");
    struct Case {
        int stored;
        int expected;
    };
    // With six entries, 5 is the last valid index and 6 the first one outside.
    const Case cases[] = {{0, 0}, {3, 3}, {5, 5}, {6, 0}, {-1, 0}, {1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        log_.clear();
        // The setters store the number as given; the range is checked on reading, against the size
        // passed to the reader.
        saved.setSelectedPlayerCarIndex(c.stored);
        car.setSelectedWheel(c.stored);
        EXPECT_EQ(saved.selectedPlayerCarIndex(kCars), c.expected);
        EXPECT_EQ(car.selectedWheel(kWheels), c.expected);
        // Each of the two readers logs one line for a bad index, hence 2. An accepted index equals
        // its expected value and logs nothing. Both readers are called just once per case because
        // the lines are counted.
        const std::size_t expectedLines = c.stored == c.expected ? 0 : 2;
        ASSERT_EQ(log_.lines().size(), expectedLines);
        if (expectedLines) {
            EXPECT_TRUE(log_.contains("\"SelectedPlayerCarIndex\""));
            EXPECT_TRUE(log_.contains("\"Pipit(Clone)SelectedWheel\""));
        }
        // The reader falls back without rewriting what is stored.
        EXPECT_EQ(store().getInt("SelectedPlayerCarIndex"), c.stored);
    }
}

TEST_F(SavedGameTest, OptionDefaultsAreStoredOnlyWhileAbsentAndOtherValuesReadRaw) {
    SavedGame saved(store());
    // Neither key exists yet, so both defaults are written, as 1 and 0. HqLights gets no default
    // and has to stay absent.
    saved.storeOptionDefault(ImageOption::LensFlare, true);
    saved.storeOptionDefault(ImageOption::Bloom, false);
    EXPECT_EQ(saved.option(ImageOption::LensFlare), 1);
    // The value 0 alone would not show that anything was stored, since an absent option could read
    // the same.
    EXPECT_TRUE(saved.hasOption(ImageOption::Bloom));
    EXPECT_EQ(saved.option(ImageOption::Bloom), 0);
    EXPECT_FALSE(saved.hasOption(ImageOption::HqLights));

    // An option keeps its raw number: 2 comes back as 2 instead of becoming false as in
    // readBool(). The default offered afterwards must not replace it, because the key now exists.
    saved.setOption(ImageOption::Bloom, 2);
    saved.storeOptionDefault(ImageOption::Bloom, true);
    EXPECT_EQ(saved.option(ImageOption::Bloom), 2);
}

}  // namespace
}  // namespace saved_state
