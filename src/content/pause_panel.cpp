/*
 * Builds the pause canvas, hidden at first, and wires it to a VX_OptionsHandler. A dimming layer
 * holds two panels, the pause buttons and the options, and the handler gets references to all
 * three so that it can switch them. Mouse and touch go through onClick, while MenuNavigation
 * covers keys and gamepad with the same actions. The panels must exist before the navigation is
 * set up, because it looks up their buttons by name.
 */
#include "content/pause_panel.h"

#include "content/options_panel.h"
#include "content/ui_kit.h"
#include "leaderboard/leaderboard_counter.h"
#include "menus/common/menu_navigation.h"
#include "menus/options/vx_options_handler.h"
#include "platform/game_services/leaderboard_screen.h"

namespace content {

namespace {

using ui::rectOf;

// The handler is held through a Ref and tested at each press, so a button that outlives it does
// nothing.
void onClick(engine::Button& button, menus::VX_OptionsHandler& pause,
             void (*action)(menus::VX_OptionsHandler&)) {
    button.onClick.subscribe([self = engine::Ref<menus::VX_OptionsHandler>(&pause), action] {
        if (self)
            action(*self);
    });
}

}  // namespace

void buildPauseScreens(engine::Canvas& results) {
    engine::Canvas& canvas = engine::createCanvas("Pause Canvas");
    // Under the results board, which shows over the frozen run.
    canvas.sortingOrder = 5;
    engine::SceneObject& root = canvas.sceneObject();
    // Sits on the canvas root rather than on the menu, which is switched off below, so hiding the
    // menu does not switch off its handler.
    auto& pause = root.addComponent<menus::VX_OptionsHandler>();

    engine::Image& dim = engine::createImage(root, "Paused Menu", {0.0f, 0.0f, 0.0f, 0.5f});
    rectOf(dim).stretch();
    engine::SceneObject& menu = dim.sceneObject();
    pause.pausedMenu = &menu;

    engine::SceneObject& buttons = ui::panel(menu, "Paused Buttons", {0.5f, 0.5f}, {420.0f, 520.0f},
                                             {0.0f, 0.0f}, {0.05f, 0.06f, 0.09f, 0.92f})
                                       .sceneObject();
    pause.pausedButtons = &buttons;
    engine::Text& heading = ui::text(buttons, "Paused Title", "PAUSED", 40.0f,
                                     engine::TextAlign::MiddleCenter, ui::kGold, true);
    rectOf(heading).sizeDelta = {380.0f, 56.0f};
    rectOf(heading).anchoredPosition = {0.0f, 195.0f};
    struct Entry {
        const char* label;
        void (*action)(menus::VX_OptionsHandler&);
    };
    // The actions are plain function pointers, so these lambdas cannot capture anything and get
    // the handler as an argument.
    const Entry entries[] = {
        {"RESUME", [](menus::VX_OptionsHandler& p) { p.ResumeGame(1); }},
        {"RESTART", [](menus::VX_OptionsHandler& p) { p.RestartGame(); }},
        {"OPTIONS", [](menus::VX_OptionsHandler& p) { p.OptionsMenu(true); }},
        {"LEADERBOARD",
         [](menus::VX_OptionsHandler&) {
             // Looked up at the press, since it may not be there; without one the button does
             // nothing.
             if (auto* board =
                     engine::runtime().findObjectOfType<leaderboard::LeaderBoardCounter>())
                 board->ShowLeaderBoard();
         }},
        {"CAMERA", [](menus::VX_OptionsHandler& p) { p.ChangeCamera(); }},
        {"MENU", [](menus::VX_OptionsHandler& p) { p.MainMenu(); }},
    };
    float y = 115.0f;
    // Six buttons 62 units apart run from y 115 down to -195. With a height of 54 the last one
    // ends at -222, inside the panel's lower edge at -260; a seventh would not fit.
    for (const Entry& entry : entries) {
        onClick(
            ui::button(buttons, std::string(entry.label) + " Button", entry.label, {300.0f, 54.0f},
                       {0.0f, y},
                       entry.action == entries[0].action ? ui::kAccentButton : ui::kButton, 24.0f),
            pause, entry.action);
        y -= 62.0f;
    }

    engine::SceneObject& options = ui::panel(menu, "Options Menu", {0.5f, 0.5f}, {860.0f, 380.0f},
                                             {0.0f, 0.0f}, {0.05f, 0.06f, 0.09f, 0.92f})
                                       .sceneObject();
    pause.optionsMenu = &options;
    engine::Text& optionsTitle = ui::text(options, "Options Title", "OPTIONS", 34.0f,
                                          engine::TextAlign::MiddleCenter, ui::kGold, true);
    rectOf(optionsTitle).sizeDelta = {380.0f, 50.0f};
    rectOf(optionsTitle).anchoredPosition = {0.0f, 150.0f};
    buildOptionControls(options, 70.0f);
    onClick(ui::button(options, "Options Back", "BACK", {160.0f, 50.0f}, {0.0f, -150.0f}), pause,
            [](menus::VX_OptionsHandler& p) { p.OptionsMenu(false); });
    // Only the options panel is switched off by itself. The pause buttons stay active under the
    // hidden menu, so showing the menu brings them up first.
    options.setActive(false);

    // Where the stereo view puts its "take the phone out" dialog.
    engine::RectTransform& stereo = engine::createElement(root, "Stereo Dialog");
    stereo.stretch();
    stereo.sceneObject().setActive(false);

    menu.setActive(false);

    auto& keys = root.addComponent<menus::MenuNavigation>();
    // Escape is the pause key, so the navigation must not also take it as a step back.
    keys.escapeGoesBack = false;
    // Both sets of keys would otherwise answer while the results board is up.
    keys.standDownWhenShown.push_back(&results.sceneObject());
    keys.focusTraps.push_back(&menu);
    // While the run is on, the arrows drive; the leaderboard screen's keys
    // are its own.
    keys.standDownWhile = [paused = engine::Ref<engine::SceneObject>(&menu)] {
        // A menu that no longer exists counts as hidden, so the navigation stands down then too.
        return !paused || !paused->activeInHierarchy() ||
               game_services::LeaderboardScreen::isOpen();
    };
    // The name has to match the one made in the loop above, label plus " Button". The result is
    // used without a check, so renaming the entry means changing this line as well.
    keys.preferred.push_back(
        buttons.transform().find("RESUME Button")->sceneObject().getComponent<engine::Button>());
    keys.preferred.push_back(
        options.transform().find("Options Back")->sceneObject().getComponent<engine::Button>());
    const engine::Ref<menus::VX_OptionsHandler> self(&pause);
    // Each route pairs a panel with what going back from it does: the options return to the pause
    // buttons, and the pause buttons resume the run. These are the same calls as BACK and RESUME
    // make.
    keys.backRoutes.push_back({&options, [self] {
                                   if (self)
                                       self->OptionsMenu(false);
                               }});
    keys.backRoutes.push_back({&buttons, [self] {
                                   if (self)
                                       self->ResumeGame(1);
                               }});
}

}  // namespace content
