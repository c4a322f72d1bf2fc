#pragma once
// The highway's screens: the race dashboard (score, speed, distance, the
// sliding streak panels, time left, the bomb's health, the countdown) and the
// results board with its Restart and Menu buttons.

#include <string>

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
// Escape, M or B goes to the menu. Only while the board shows.
class ResultsShortcuts : public engine::Behaviour<ResultsShortcuts> {
  public:
    void update() override;
};

}  // namespace content
