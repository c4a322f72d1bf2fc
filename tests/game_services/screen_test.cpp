// The leaderboard screen's name change, driven by keys as a player types it:
// the NAME button submitted with Enter opens it, typed keys spell the name,
// Enter keeps a valid one and signs in under it.

#include <gtest/gtest.h>

#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "platform/game_services.h"
#include "platform/game_services/leaderboard_screen.h"
#include "platform/game_services/profile.h"
#include "support/engine_fixture.h"

namespace {

using engine::Key;
using game_services::LeaderboardScreen;

// Signs in against the embedded board before each test. The callback does nothing, because the
// step after it is what lets the answer arrive.
class LeaderboardScreenTest : public testing_support::EngineFixture {
  protected:
    LeaderboardScreenTest() {
        engine.loadSceneNow(engine.addScene("Screen", [](engine::Scene&) {}));
        game_services::GameServicesPlatform::initializeInstance(
            game_services::ClientConfiguration::Builder().build());
        game_services::GameServicesPlatform::activate();
        game_services::Social::localUser().authenticate([](bool) {});
        step();
    }

    // Holds the key for one frame and releases it for another, so the same key can be pressed
    // twice in a row and count as two presses. Shift goes down before the key so that it is
    // already held when the key is read.
    void press(Key key, bool shift = false) {
        engine::Input& in = engine::input();
        if (shift)
            in.simulateKey(Key::LeftShift, true);
        in.simulateKey(key, true);
        step();
        in.simulateKey(key, false);
        in.simulateKey(Key::LeftShift, false);
        step();
    }
};

TEST_F(LeaderboardScreenTest, TypingANameSignsInUnderIt) {
    LeaderboardScreen& screen = LeaderboardScreen::open();
    step();
    auto* name = screen.sceneObject().transform().find("Panel/Name Button");
    ASSERT_TRUE(name);
    // Selecting the button first is what makes the Return below submit it, as it would for a
    // player using the keyboard.
    engine::ui().select(name->sceneObject().getComponent<engine::Button>());
    press(Key::Return);
    ASSERT_TRUE(screen.renaming());

    press(Key::A);
    press(Key::B);
    press(Key::Return);
    EXPECT_TRUE(screen.renaming()) << "two letters are not a name";
    EXPECT_EQ(screen.statusLine->text, "A name is 3 to 20 letters, digits, spaces, - _ or .");

    // The refused "ab" is still in the field. Removing the "b" leaves "a", and the five keys add
    // "R2 _X", where Shift with Minus gives the underscore.
    press(Key::Backspace);
    for (const auto& [key, shift] : {std::pair{Key::R, true},
                                     {Key::Alpha2, false},
                                     {Key::Space, false},
                                     {Key::Minus, true},
                                     {Key::X, true}})
        press(key, shift);
    EXPECT_EQ(screen.typedName(), "aR2 _X");
    press(Key::Return);
    // Extra frames let the sign-in under the new name be answered before it is checked.
    step(2);
    EXPECT_FALSE(screen.renaming());
    EXPECT_EQ(game_services::Profile::playerName(), "aR2 _X");
    EXPECT_TRUE(game_services::Social::localUser().authenticated());
    EXPECT_EQ(game_services::Social::localUser().userName(), "aR2 _X");
    EXPECT_TRUE(engine.findObjectOfType<LeaderboardScreen>()) << "Enter did not close it";

    // Once renaming has ended, Escape closes the whole screen.
    press(Key::Escape);
    EXPECT_FALSE(engine.findObjectOfType<LeaderboardScreen>());
}

}  // namespace
