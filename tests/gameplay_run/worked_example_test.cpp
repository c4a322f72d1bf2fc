/*
 * Checks what a finished run pays, from its scoring totals through the results board to the saved
 * currency. The fixture writes known multipliers into a temporary copy of the settings before the
 * test loads its scene. The test then fills in the totals by hand, calls DisplayResults and
 * compares the texts, the balance and the animated figures.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "highway_test_scene.h"
#include "saved_state/keys.h"

namespace {

namespace fs = std::filesystem;

// The results board with the example's multipliers: 100 per km, 50 per near
// miss, 20 per second at high speed, 30 per second against the traffic, read
// from a patched copy of the shipped settings records.
class WorkedExample : public run_test::HighwayTestScene {
  protected:
    WorkedExample() {
        const fs::path assets = temp / "assets";
        fs::copy(SHIPPED_ASSETS, assets, fs::copy_options::recursive);
        const fs::path record = assets / "VX_Assets" / "VX_CorvaneProperties.json";
        nlohmann::json json = nlohmann::json::parse(std::ifstream(record));
        json["_totalDistanceMoneyMP"] = 100;
        json["_totalNearMissMoneyMP"] = 50;
        json["_totalOverspeedMoneyMP"] = 20;
        json["_totalOppositeDirectionMP"] = 30;
        // Both streams are temporaries that close with their statement, so the new text is written
        // out before the engine is pointed at the folder.
        std::ofstream(record) << json.dump(2);
        engine.setResourcesRoot(assets);
    }
};

TEST_F(WorkedExample, RunOf5557MetresThreeNearMissesAndTheTwoStreaksEarns1087) {
    load();
    startRace();
    driver().kmh = 0.0f;
    engine.prefs().setInt(std::string(saved_state::keys::kCurrency), 13);
    auto& p = scoring();
    p.distance = 5.557f;
    p.nearMisses = 3;
    p.highSpeedTotal = 12.34f;
    p.opposideDirectionTotal = 4.56f;
    engine.findObjectOfType<gameplay::VX_Scoreboard>()->DisplayResults();

    EXPECT_EQ(resultText("Distance Money").text, "555");
    EXPECT_EQ(resultText("Near Miss Money").text, "150");
    EXPECT_EQ(resultText("Overspeed Money").text, "246");
    EXPECT_EQ(resultText("Opposite Money").text, "136");
    // Each part loses its fraction before the sum: 555 + 150 + 246 + 136 = 1087, while 555.7 + 150
    // + 246.8 + 136.8 would pay 1089. The 13 already saved is added to, not replaced.
    EXPECT_EQ(engine.prefs().getInt(std::string(saved_state::keys::kCurrency)), 13 + 1087);
    const auto shown = [&](const std::string& name) {
        return engine.findObject(name)->getComponent<menus::VX_CountAnimation>()->originalValue;
    };
    // Rounding affects only the display: paying for 5.56 km would give 556, not 555.
    EXPECT_FLOAT_EQ(shown("Total Distance"), 5.56f);
    EXPECT_FLOAT_EQ(shown("Total Near Miss"), 3.0f);
    EXPECT_FLOAT_EQ(shown("Total Overspeed"), 12.3f);
    EXPECT_FLOAT_EQ(shown("Total Opposite"), 4.6f);
    EXPECT_FLOAT_EQ(shown("Total Money"), 1087.0f);
}

}  // namespace
