/*
 * Builds the race's two screens, the dashboard for the drive and the results board, and runs the
 * countdown and the board's keys. The builders lay out panels and texts and hand pointers to them
 * to the gameplay components on the same canvas. CountdownLabel::update follows the run handler
 * from READY to GO! and then switches itself off. ResultsShortcuts::update acts only while the
 * results canvas is enabled, and yields to the leaderboard, to dialogs and to focused buttons.
 * addBoardNavigation needs the canvas from buildRaceScreens, since it looks up the Restart button
 * there by path.
 */
#include "content/race_ui.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/best_score_lines.h"
#include "content/sound_bank.h"
#include "content/ui_kit.h"
#include "gameplay/run/ui_dashboard_display.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/run/vx_scoreboard.h"
#include "leaderboard/leaderboard_counter.h"
#include "menus/common/menu_navigation.h"
#include "menus/motion/vx_button_slide_animation.h"
#include "menus/motion/vx_count_animation.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "platform/game_services/leaderboard_screen.h"
#include "platform/vehicle.h"

namespace content {

namespace {

using engine::TextAlign;
using glm::vec2;
using glm::vec4;
using ui::kGold;
using ui::kSoft;
using ui::kWhite;
using ui::panel;
using ui::rectOf;
using ui::text;

// A caption over a number, filling the panel.
engine::Text& readout(engine::Image& box, const std::string& name, const std::string& caption,
                      float numberSize) {
    // On a stretched rect sizeDelta is measured against the parent, so -20 insets the text 10
    // units at each side: in the 230-wide score panel it gets 210. Caption and number share the
    // panel, one at the upper left, the other at the lower right.
    engine::Text& label = text(box.sceneObject(), name + " Caption", caption, 14.0f,
                               TextAlign::UpperLeft, kSoft, true);
    rectOf(label).stretch();
    rectOf(label).sizeDelta = {-20.0f, -10.0f};
    engine::Text& number =
        text(box.sceneObject(), name, "0", numberSize, TextAlign::LowerRight, kWhite, true);
    rectOf(number).stretch();
    rectOf(number).sizeDelta = {-20.0f, -8.0f};
    return number;
}

void buildDashboard(engine::Canvas& canvas) {
    engine::SceneObject& root = canvas.sceneObject();
    auto& dashboard = root.addComponent<gameplay::UIDashboardDisplay>();

    dashboard.score =
        &readout(panel(root, "Score Panel", {0.0f, 1.0f}, {230.0f, 64.0f}, {24.0f, -20.0f}),
                 "Score", "SCORE", 34.0f);
    dashboard.distance =
        &readout(panel(root, "Distance Panel", {0.5f, 1.0f}, {170.0f, 54.0f}, {0.0f, -20.0f}),
                 "Distance", "KM", 28.0f);
    dashboard.speed =
        &readout(panel(root, "Speed Panel", {1.0f, 1.0f}, {210.0f, 84.0f}, {-24.0f, -88.0f}),
                 "Speed", "KM/H", 52.0f);

    // The streak panels slide in from the sides while they count.
    dashboard.combo =
        &readout(panel(root, "Combo Panel", {0.0f, 0.5f}, {200.0f, 58.0f}, {24.0f, 80.0f}), "Combo",
                 "COMBO", 30.0f);
    dashboard.oppositeDirection =
        &readout(panel(root, "Opposite Panel", {0.0f, 0.5f}, {200.0f, 58.0f}, {24.0f, 10.0f}),
                 "Opposite Direction", "WRONG WAY", 30.0f);
    dashboard.highSpeed =
        &readout(panel(root, "High Speed Panel", {1.0f, 0.5f}, {200.0f, 58.0f}, {-24.0f, 80.0f}),
                 "High Speed", "HIGH SPEED", 30.0f);
    dashboard.timeLeft =
        &readout(panel(root, "Time Panel", {0.5f, 1.0f}, {170.0f, 54.0f}, {0.0f, -84.0f}),
                 "Time Left", "TIME", 28.0f);
    for (auto* number : {dashboard.combo.get(), dashboard.oppositeDirection.get(),
                         dashboard.highSpeed.get(), dashboard.timeLeft.get()}) {
        number->colour = kGold;
    }

    engine::Slider& bomb = engine::createSlider(root, "Bomb Health");
    bomb.interactable = false;
    auto& bombRect = rectOf(bomb);
    // Top left under the score, its label before it: the dashboard slides it
    // 500 units left until the bomb is armed, which must take both off screen.
    bombRect.anchorAt({0.0f, 1.0f}, {320.0f, 22.0f});
    bombRect.anchoredPosition = {112.0f, -110.0f};
    bomb.setValue(1.0f);
    dashboard.bombSlider = &bomb;
    if (auto* fill = bomb.fillRect.get())
        fill->getComponent<engine::Image>()->colour = {0.95f, 0.2f, 0.1f, 1.0f};
    engine::Text& bombLabel =
        text(bomb.sceneObject(), "Bomb Label", "BOMB", 18.0f, TextAlign::MiddleRight, kWhite, true);
    // The label hangs off the slider's left end as its child, so it moves with it. At -88 from the
    // slider's 112 it starts at 24, the score panel's left margin.
    rectOf(bombLabel).anchorAt({0.0f, 0.5f}, {80.0f, 22.0f});
    rectOf(bombLabel).anchoredPosition = {-88.0f, 0.0f};

    engine::Text& countdown =
        text(root, "Countdown", "", 96.0f, TextAlign::MiddleCenter, kWhite, true);
    rectOf(countdown).anchorAt({0.5f, 0.62f}, {600.0f, 140.0f});
    auto& countdownLabel = countdown.sceneObject().addComponent<CountdownLabel>();

    engine::Text& hint =
        text(root, "Controls Hint",
             "Arrows / WASD or the buttons: drive    Shift: boost    Space: handbrake    "
             "L: lights    C: camera",
             16.0f, TextAlign::MiddleCenter, kSoft);
    // Above the digits, under the distance: below them it crossed the car's roof.
    rectOf(hint).anchorAt({0.5f, 1.0f}, {720.0f, 30.0f});
    rectOf(hint).anchoredPosition = {0.0f, -176.0f};
    countdownLabel.hint = &hint.sceneObject();
}

// One line of the board: its caption, the number and, for the totals that
// pay, the money they made.
engine::SceneObject& boardLine(engine::SceneObject& board, const std::string& caption, float y,
                               engine::Ref<menus::VX_ButtonSlideAnimation>& previous) {
    // Each call takes the previous line's slide as the one to wait for, then puts its own in
    // previous for the next call. So the call order sets the order in which the lines slide in;
    // the first line gets an empty Ref.
    engine::RectTransform& line = engine::createElement(board, caption + " Line");
    line.sizeDelta = {560.0f, 40.0f};
    line.anchoredPosition = {0.0f, y};
    auto& slide = line.sceneObject().addComponent<menus::VX_ButtonSlideAnimation>();
    slide.playWhenThisEnds = previous;
    previous = &slide;
    engine::Text& label = text(line.sceneObject(), caption + " Caption", caption, 22.0f,
                               TextAlign::MiddleLeft, kSoft);
    rectOf(label).stretch();
    return line.sceneObject();
}

// The text spans the line and is right-aligned, so moving the whole rect left by right shifts the
// column: 170 on a 560-wide line puts the number's right edge at 390. With counts set, the
// number's object also gets a count animation.
engine::Text& lineNumber(engine::SceneObject& line, const std::string& name, bool counts,
                         float right = 0.0f) {
    engine::Text& number = text(line, name, "0", 24.0f, TextAlign::MiddleRight, kWhite, true);
    auto& rect = rectOf(number);
    rect.stretch();
    rect.anchoredPosition = {-right, 0.0f};
    if (counts)
        number.sceneObject().addComponent<menus::VX_CountAnimation>();
    return number;
}

// Places the button by its distance x from the board's centre. Buttons are 190 wide and the
// callers use -210, 0 and 210, which leaves gaps of 20. The object's name is the label plus "
// Button", and addBoardNavigation depends on it.
engine::Button& boardButton(engine::SceneObject& board, const std::string& label, float x,
                            std::function<void()> action) {
    engine::Button& button =
        ui::button(board, label + " Button", label, {190.0f, 52.0f}, {x, -215.0f});
    button.onClick.subscribe(std::move(action));
    return button;
}

// A button of the results board that calls the run's controller.
std::function<void()> onRun(void (gameplay::VX_GamePlayHandler::*action)()) {
    // Looks the run handler up at each press, not when the board is built, so it need not exist
    // yet then; without one the press does nothing.
    return [action] {
        if (auto* run = gameplay::VX_GamePlayHandler::Instance())
            (run->*action)();
    };
}

void buildResults(engine::Canvas& canvas) {
    engine::SceneObject& root = canvas.sceneObject();
    canvas.sortingOrder = 10;
    // Must sit on the canvas's own object, where its update looks up the Canvas and the
    // MenuNavigation.
    root.addComponent<ResultsShortcuts>();
    engine::Image& dim = engine::createImage(root, "Dim", {0.0f, 0.0f, 0.0f, 0.45f});
    rectOf(dim).stretch();
    // Opaque: the game over raises the pause panel too, and its buttons lie
    // right under the board.
    engine::Image& back = engine::createImage(root, "Board Panel", {0.05f, 0.06f, 0.09f, 1.0f});
    rectOf(back).sizeDelta = {640.0f, 560.0f};

    engine::RectTransform& boardRect = engine::createElement(root, "Board");
    boardRect.sizeDelta = {640.0f, 560.0f};
    engine::SceneObject& board = boardRect.sceneObject();
    auto& scores = board.addComponent<gameplay::VX_Scoreboard>();
    engine::Text& title =
        text(board, "Title", "RUN OVER", 40.0f, TextAlign::MiddleCenter, kGold, true);
    rectOf(title).anchoredPosition = {0.0f, 245.0f};
    rectOf(title).sizeDelta = {560.0f, 56.0f};

    engine::Ref<menus::VX_ButtonSlideAnimation> previous;
    constexpr float kMoneyColumn = 170.0f;
    scores.totalScore =
        &lineNumber(boardLine(board, "Score", 178.0f, previous), "Total Score", true);
    // Lines that pay carry two numbers: the run's total, shifted left by kMoneyColumn, and the
    // money at the right edge. Both are made without the count animation, unlike the single-number
    // lines.
    engine::SceneObject& distance = boardLine(board, "Distance (km)", 130.0f, previous);
    scores.totalDistance = &lineNumber(distance, "Total Distance", false, kMoneyColumn);
    scores.totalDistanceMoney = &lineNumber(distance, "Distance Money", false);
    engine::SceneObject& nearMiss = boardLine(board, "Near misses", 95.0f, previous);
    scores.totalNearMiss = &lineNumber(nearMiss, "Total Near Miss", false, kMoneyColumn);
    scores.totalNearMissMoney = &lineNumber(nearMiss, "Near Miss Money", false);
    engine::SceneObject& overspeed = boardLine(board, "High speed (s)", 60.0f, previous);
    scores.totalOverspeed = &lineNumber(overspeed, "Total Overspeed", false, kMoneyColumn);
    scores.totalOverspeedMoney = &lineNumber(overspeed, "Overspeed Money", false);
    engine::SceneObject& opposite = boardLine(board, "Opposite direction (s)", 25.0f, previous);
    scores.totalOppositeDirection = &lineNumber(opposite, "Total Opposite", false, kMoneyColumn);
    scores.totalOppositeDirectionMoney = &lineNumber(opposite, "Opposite Money", false);
    engine::Text& money =
        lineNumber(boardLine(board, "Money earned", -15.0f, previous), "Total Money", true);
    money.colour = kGold;
    money.fontSize = 30.0f;
    scores.totalMoney = &money;

    auto& bestLines = board.addComponent<BestScoreLines>();
    bestLines.best =
        &lineNumber(boardLine(board, "Best score", -55.0f, previous), "Best Score", true);
    bestLines.savings = &lineNumber(boardLine(board, "Savings", -90.0f, previous), "Savings", true);
    bestLines.savings->colour = kGold;
    engine::Text& newBest =
        text(board, "New Best", "NEW BEST", 24.0f, TextAlign::MiddleCenter, kGold, true);
    rectOf(newBest).sizeDelta = {560.0f, 26.0f};
    rectOf(newBest).anchoredPosition = {0.0f, 210.0f};
    bestLines.newBest = &newBest.sceneObject();

    // Both columns' heads on one row, so that neither reads as part of the
    // score's line above them.
    auto columnHead = [&](const std::string& name, const std::string& label, float right) {
        // 560 is the width of a board line, so the same shift that lineNumber gets puts each head
        // over its column. At y 154 the row lies midway between the score's 178 and the distance's
        // 130.
        engine::Text& head = text(board, name, label, 16.0f, TextAlign::MiddleRight, kSoft);
        rectOf(head).sizeDelta = {560.0f, 24.0f};
        rectOf(head).anchoredPosition = {-right, 154.0f};
    };
    columnHead("Run Column", "this run", kMoneyColumn);
    columnHead("Money Column", "money", 0.0f);

    boardButton(board, "Restart", -210.0f, onRun(&gameplay::VX_GamePlayHandler::RestartGame));
    boardButton(board, "Leaderboard", 0.0f, [] {
        if (auto* board = engine::runtime().findObjectOfType<leaderboard::LeaderBoardCounter>())
            board->ShowLeaderBoard();
    });
    boardButton(board, "Menu", 210.0f, onRun(&gameplay::VX_GamePlayHandler::MainMenu));
    engine::Text& keys =
        text(board, "Keys", "Enter: restart    Esc: menu", 15.0f, TextAlign::MiddleCenter, kSoft);
    rectOf(keys).sizeDelta = {560.0f, 24.0f};
    rectOf(keys).anchoredPosition = {0.0f, -262.0f};
}

}  // namespace

// Does not hide either canvas. The results keys and the navigation both go by the results canvas's
// enabled flag, so while it is enabled they are live.
RaceScreens buildRaceScreens() {
    RaceScreens screens;
    screens.dashboard = &engine::createCanvas("Gameplay Canvas");
    buildDashboard(*screens.dashboard);
    screens.results = &engine::createCanvas("Results Canvas");
    buildResults(*screens.results);
    return screens;
}

// Call once per results canvas, after buildRaceScreens: each call adds another MenuNavigation to
// the root. The same component then tells ResultsShortcuts whether a dialog is up.
void addBoardNavigation(engine::Canvas& results,
                        std::vector<engine::Ref<engine::SceneObject>> dialogs) {
    engine::SceneObject& root = results.sceneObject();
    auto& keys = root.addComponent<menus::MenuNavigation>();
    keys.dialogs = std::move(dialogs);
    // The race's own buttons stay out of reach under the board; while the
    // run is on the arrows drive.
    keys.focusTraps.push_back(&root);
    keys.standDownWhile = [board = engine::Ref<engine::Canvas>(&results)] {
        return !board || !board->enabled() || game_services::LeaderboardScreen::isOpen();
    };
    // The path is built from the names given in buildResults and boardButton; after a rename the
    // search finds nothing and no preferred button is set.
    if (engine::Transform* restart = root.transform().find("Board/Restart Button"))
        keys.preferred.push_back(restart->sceneObject().getComponent<engine::Selectable>());
}

void CountdownLabel::update() {
    auto* text = getComponent<engine::Text>();
    const auto* run = gameplay::VX_GamePlayHandler::Instance();
    if (!text || !run)
        return;
    if (!run->gameStarted) {
        // With the 4-second countdown, t = 1.2 leaves 2.8, which rounds up to "3"; t = 2.5 leaves
        // 1.5 and gives "2". In the first second the result would be 4, which READY replaces. At t
        // = 4.01 the ceiling is 0, and the max lifts it to 1.
        const double t = engine::time().timeSinceSceneLoad();
        const double left = gameplay::VX_GamePlayHandler::kCountdownSeconds - t;
        // The run may start a frame after the clock reads 4 s: "1" holds till "GO!".
        const int digit = std::max(1, static_cast<int>(std::ceil(left)));
        show(*text, t < 1.0 ? "READY" : std::to_string(digit));
        return;
    }
    // Adds up only frames in which the run is started, so GO! stays up for kGoSeconds no matter
    // when the start came.
    sinceGo_ += engine::time().deltaTime();
    show(*text, "GO!");
    if (sinceGo_ >= kGoSeconds) {
        text->text.clear();
        if (hint)
            hint->setActive(false);
        // Needed after the clearing: another update would see an empty text, show GO! again and
        // repeat its beep.
        setEnabled(false);
    }
}

void CountdownLabel::show(engine::Text& label, const std::string& value) {
    // update calls this frame after frame; returning on an unchanged text is what makes each value
    // beep once.
    if (label.text == value)
        return;
    label.text = value;
    // A beep with each digit, a higher and longer one with "GO!".
    const bool go = value == "GO!";
    // READY starts with a letter and passes in silence, while "3" beeps. The empty test must come
    // first, since front() on an empty string is undefined.
    if (!go && (value.empty() || value.front() < '0' || value.front() > '9'))
        return;
    vehicle::createAudioSource(sceneObject(),
                               {.name = "Countdown Beep",
                                .clip = engine::assets<engine::AudioClip>().find(
                                    std::string(go ? kCountdownGoClip : kCountdownBeepClip)),
                                .volume = 0.6f,
                                .playNow = true,
                                .destroyAfterFinished = true});
}

void ResultsShortcuts::update() {
    const auto* canvas = getComponent<engine::Canvas>();
    auto* run = gameplay::VX_GamePlayHandler::Instance();
    if (!canvas || !canvas->enabled() || !run)
        return;
    if (game_services::LeaderboardScreen::isOpen())
        return;
    // The keys belong to an open dialog, or pressed a focused button.
    const auto* keys = getComponent<menus::MenuNavigation>();
    // MenuNavigation may be absent, as it is added by a separate call. Without the submit test,
    // Return on a focused Menu button would also restart the run here in the same frame.
    if ((keys && keys->dialogUp()) || engine::ui().keysSubmittedThisFrame())
        return;
    const engine::Input& in = engine::input();
    using engine::GamepadButton;
    using engine::Key;
    // Restart is tested first, so it wins when keys for both go down in one frame.
    if (in.keyDown(Key::Return) || in.keyDown(Key::KeypadEnter) || in.keyDown(Key::R) ||
        in.gamepadButtonDown(GamepadButton::A)) {
        run->RestartGame();
    } else if (in.keyDown(Key::Escape) || in.keyDown(Key::M) ||
               in.gamepadButtonDown(GamepadButton::B)) {
        run->MainMenu();
    }
}

}  // namespace content
