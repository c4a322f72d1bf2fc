// Whole flows: the autopilot's run to its results and money, the board's
// buttons.

#include <gtest/gtest.h>

#include "app/autopilot_run.h"
#include "app_fixture.h"
#include "content/content.h"
#include "platform/engine/ui.h"
#include "saved_state/keys.h"

namespace app_test {
namespace {

int number(const std::string& text) {
    return std::stoi(text);
}

TEST_F(GameFixture, AutopilotRunEndsWithTheBoardAndCreditsItsMoney) {
    engine.prefs().setInt(std::string(saved_state::keys::kCurrency), 500);
    const app::AutopilotRun result = app::runAutopilot(engine, 1500);
    ASSERT_EQ(result.board.size(), 13u);
    std::map<std::string, std::string> board;
    for (const auto& line : result.board)
        board[line.caption] = line.value;
    EXPECT_GT(std::stof(board["Distance (km)"]), 0.4f) << "the autopilot drove on";
    EXPECT_GT(number(board["Score"]), 0);
    const int money = number(board["Distance money"]) + number(board["Near miss money"]) +
                      number(board["High speed money"]) + number(board["Opposite direction money"]);
    EXPECT_GT(money, 0);
    EXPECT_EQ(number(board["Total money"]), money);
    EXPECT_EQ(engine.prefs().getInt(std::string(saved_state::keys::kCurrency)), 500 + money);
    EXPECT_EQ(number(board["Savings"]), 500 + money);
}

TEST_F(GameFixture, BoardButtonsRestartTheRunOrGoToTheMenu) {
    struct Case {
        const char* button;
        int scene;
    };
    for (const Case& c : {Case{"Restart Button", content::kHighwayDayScene},
                          Case{"Menu Button", content::kMainMenuScene}}) {
        app::runAutopilot(engine, 250);
        auto* button = engine.findObject(c.button);
        ASSERT_NE(button, nullptr) << c.button << " shows on the board";
        button->getComponent<engine::Button>()->onClick.raise();
        runFor(app::kSceneSwitchFadeSeconds + 0.1f);  // the music fades out first
        EXPECT_EQ(engine.activeScene().buildIndex(), c.scene) << c.button;
    }
}

}  // namespace
}  // namespace app_test
