// Whole flows: the autopilot's run to its results and money, the board's
// buttons.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/autopilot_run.h"
#include "app_fixture.h"
#include "content/content.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/world/vx_traffic_car.h"
#include "gameplay/world/vx_traffic_pooling.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui.h"
#include "saved_state/keys.h"
#include "saved_state/saved_game.h"

namespace app_test {
namespace {

// std::stoi throws when the text does not start with a number, so a missing board row, read as an
// empty string, breaks the test instead of counting as 0.
int number(const std::string& text) {
    return std::stoi(text);
}

TEST_F(GameFixture, AutopilotRunEndsWithTheBoardAndCreditsItsMoney) {
    // Starting from 500 tells adding to the savings from overwriting them: with 120 earned, the
    // stored value has to be 620, not 120.
    engine.prefs().setInt(std::string(saved_state::keys::kCurrency), 500);
    const app::AutopilotRun result = app::runAutopilot(engine, 1500);
    ASSERT_EQ(result.board.size(), 13u);
    std::map<std::string, std::string> board;
    for (const auto& line : result.board)
        board[line.caption] = line.value;
    EXPECT_GT(std::stof(board["Distance (km)"]), 0.4f) << "the autopilot drove on";
    EXPECT_GT(number(board["Score"]), 0);
    // The shares are added as the whole numbers the board shows, so the total row has to match
    // what a player would get by adding up the rows.
    const int money = number(board["Distance money"]) + number(board["Near miss money"]) +
                      number(board["High speed money"]) + number(board["Opposite direction money"]);
    EXPECT_GT(money, 0);
    EXPECT_EQ(number(board["Total money"]), money);
    EXPECT_EQ(engine.prefs().getInt(std::string(saved_state::keys::kCurrency)), 500 + money);
    EXPECT_EQ(number(board["Savings"]), 500 + money);
}

// A contact with a traffic car far above the crash speed, as the physics
// world reports it.
void crashInto(gameplay::VX_PlayerHandler& scoring) {
    // Needs a running scene whose traffic pool exists and holds at least one car, since front()
    // has no meaning on an empty pool.
    engine::SceneObject& other =
        gameplay::VX_TrafficPooling::Instance()->pool().front()->sceneObject();
    engine::Collision c;
    c.collider = other.getComponentInChildren<engine::Collider>(true);
    c.rigidbody = other.getComponent<engine::Rigidbody>();
    c.relativeVelocity = {0.0f, 0.0f, 30.0f};
    // The handler is called directly, so the crash does not depend on where the cars are or on the
    // physics step finding a contact.
    scoring.onCollisionEnter(c);
}

// Each case picks a mode, starts a run of at most 400 frames and lets `endIt` bring about one
// ending. The last case does nothing, so the run has to use up its frames.
TEST_F(GameFixture, TheSummaryNamesTheRuleThatEndedTheRun) {
    using Mode = gameplay::VX_GamePlayHandler::Mode;
    struct Case {
        Mode mode;
        std::function<void(gameplay::VX_PlayerHandler&)> endIt;  // at the first frame
        app::RunEnd end;
        const char* summary;
    };
    const Case cases[] = {
        {Mode::TimeAttack, [](auto& s) { s.timeLeft = 0.5f; }, app::RunEnd::TimeUp,
         "Run over: the time-attack clock ran out"},
        {Mode::TimeAttack, crashInto, app::RunEnd::Crash, "Run over: the autopilot crashed"},
        {Mode::Bomb, [](auto& s) { s.bombHealth = 0.0f; }, app::RunEnd::BombExploded,
         "Run over: the bomb exploded"},
        {Mode::OneWay, crashInto, app::RunEnd::Crash, "Run over: the autopilot crashed"},
        {Mode::OneWay, [](auto&) {}, app::RunEnd::FrameLimit,
         "Run stopped: the frame limit was reached"},
    };
    for (const Case& c : cases) {
        // The mode is stored before the run starts because runAutopilot takes no mode argument.
        saved_state::SavedGame::current().setSelectedModeIndex(static_cast<int>(c.mode));
        const app::AutopilotRun result =
            app::runAutopilot(engine, 400, content::kHighwayDayScene, [&] {
                // Looked up inside the callback, when this case's run exists; a pointer taken
                // before the loop could not refer to it.
                auto* run = gameplay::VX_GamePlayHandler::Instance();
                c.endIt(*run->player()->getComponent<gameplay::VX_PlayerHandler>());
            });
        EXPECT_EQ(result.end, c.end) << c.summary;
        std::ostringstream printed;
        app::printResults(printed, result);
        // rfind with position 0 only tries the start of the text, so this is a "starts with"
        // check: 0 on a match, npos otherwise.
        EXPECT_EQ(printed.str().rfind(c.summary, 0), 0u) << printed.str();
    }
}

TEST_F(GameFixture, TheBoardCoversThePausePanelRaisedWithIt) {
    app::runAutopilot(engine, 250);
    engine::SceneObject* buttons = engine.findObject("Paused Buttons");
    ASSERT_TRUE(buttons && buttons->activeInHierarchy()) << "the game over pauses as a pause does";
    const auto* board = engine.findObject("Board Panel")->getComponent<engine::Image>();
    ASSERT_EQ(board->drawnColour().a, 1.0f) << "nothing shows through the board";
    const auto cover = board->getComponent<engine::RectTransform>()->screenRect();
    ASSERT_TRUE(cover);
    // Covering the same area is not enough: the canvas with the higher order is drawn on top, so
    // the board has to sort after the pause panel.
    EXPECT_GT(engine.findObject("Results Canvas")->getComponent<engine::Canvas>()->sortingOrder,
              engine.findObject("Pause Canvas")->getComponent<engine::Canvas>()->sortingOrder);
    const auto graphics = buttons->getComponentsInChildren<engine::Graphic>();
    // Without this, an empty list would let the loop below pass having checked nothing.
    ASSERT_GT(graphics.size(), 6u) << "the title and the buttons";
    for (const engine::Graphic* graphic : graphics) {
        const auto rect = graphic->getComponent<engine::RectTransform>()->screenRect();
        ASSERT_TRUE(rect);
        // Both rectangles are upright, so holding two opposite corners means holding the whole
        // graphic.
        EXPECT_TRUE(cover->contains(rect->min) && cover->contains(rect->max))
            << graphic->sceneObject().name() << " shows beside the board";
    }
}

TEST_F(GameFixture, BoardButtonsRestartTheRunOrGoToTheMenu) {
    struct Case {
        const char* button;
        int scene;
    };
    for (const Case& c : {Case{"Restart Button", content::kHighwayDayScene},
                          Case{"Menu Button", content::kMainMenuScene}}) {
        // Each button gets its own run, because the click before it has already left the board.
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
