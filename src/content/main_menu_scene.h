#pragma once
// The "Main Menu" scene at build index 0: a lit showroom stage with the car on
// display, an orbiting camera, and the menu's panels: main, car selection,
// garage, mode and scene selection, options, credits, coins, the loading
// screen and the money and video dialogs. Every panel works with the mouse,
// touch, keyboard and gamepad.

#include <string>

#include "platform/engine.h"
#include "platform/engine/ui.h"

namespace content {

inline constexpr const char* kMainMenuSceneName = "Main Menu";

void buildMainMenu(engine::Scene& scene);

// The car on display's name and whether it is owned (and selected) or for sale.
class ShowroomCarLabel : public engine::Behaviour<ShowroomCarLabel> {
  public:
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> state;

    void update() override;
};

// The display name of a catalog car's template ("VX_Pipit" is "PIPIT").
std::string displayName(const std::string& templateName);

}  // namespace content
