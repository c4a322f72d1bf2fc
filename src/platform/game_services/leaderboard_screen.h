#pragma once
// The platform's leaderboard screen, over whatever scene is showing: the top
// 10 of the shown board, the local player's rank and best, Refresh, a name
// change (type, Enter to keep, Escape to cancel) and Close (or Escape). When
// the board cannot be reached it says so in one line.

#include <array>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/game_services/backend.h"

namespace engine {
class Text;
}

namespace game_services {

class LeaderboardScreen : public engine::Behaviour<LeaderboardScreen> {
  public:
    static constexpr int kRows = 10;

    // Shows the screen (builds it in the active scene if none is open) and
    // loads the board.
    static LeaderboardScreen& open();
    // While it is open, the keys typed are its own: other screens' key
    // shortcuts stand down.
    static bool isOpen();

    void refresh();
    void close();
    void startRename();
    // What the rows and lines show; public so that tests can read it.
    void show(const BoardView& view);

    void update() override;

    std::array<engine::Ref<engine::Text>, kRows> rowNames;
    std::array<engine::Ref<engine::Text>, kRows> rowScores;
    engine::Ref<engine::Text> whereLine;
    engine::Ref<engine::Text> ownLine;
    engine::Ref<engine::Text> statusLine;

    bool renaming() const { return renaming_; }
    const std::string& typedName() const { return typed_; }

  private:
    void type();
    void showTyped();

    // How many screens exist, in any scene or none: while there is none,
    // isOpen() needs no search (the race asks every frame).
    struct Census {
        Census() { ++count; }
        Census(const Census&) { ++count; }
        Census& operator=(const Census&) = default;
        ~Census() { --count; }
        static inline int count = 0;
    };

    bool renaming_ = false;
    std::string typed_;
    std::optional<Standing> own_;
    Census census_;
};

}  // namespace game_services
