#pragma once
// The highway's screens: the race dashboard (score, speed, distance, the
// sliding streak panels, time left, the bomb's health, the countdown) and the
// results board with its Restart and Menu buttons.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

namespace content {

struct RaceScreens {
    engine::Canvas* dashboard = nullptr;
    engine::Canvas* results = nullptr;
};

RaceScreens buildRaceScreens();

// The results board's buttons by keys and gamepad; `dialogs` (topmost first,
// on the board) take the focus and the keys while open.
void addBoardNavigation(engine::Canvas& results,
                        std::vector<engine::Ref<engine::SceneObject>> dialogs);

// "READY", then 3, 2, 1 while the run counts down, "GO!" as it starts.
class CountdownLabel : public engine::Behaviour<CountdownLabel> {
  public:
    static constexpr float kGoSeconds = 0.9f;
    // Shown with the countdown, hidden once the run is under way.
    engine::Ref<engine::SceneObject> hint;

    void update() override;

  private:
    void show(engine::Text& label, const std::string& value);

    float sinceGo_ = 0.0f;
};

// Keys and gamepad buttons of the results board: Enter, R or A restarts;
// Escape, M or B goes to the menu. Only while the board shows, and not while
// the board's dialog is up or Enter presses the focused button.
class ResultsShortcuts : public engine::Behaviour<ResultsShortcuts> {
  public:
    void update() override;
};

}  // namespace content
