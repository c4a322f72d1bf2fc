/*
 * Builds the leaderboard overlay from code and fills it with what GameServicesState fetches.
 * refresh() sends the request and show() writes the answer into the lines that build() stored in
 * the screen. Answers and clicks can come after the screen is gone, so their callbacks hold a Ref
 * and test it first. Each frame update() either passes the keys to the name entry or watches for
 * the back key. During name entry the own line belongs to the typed text, and show() leaves it
 * alone.
 */
#include "platform/game_services/leaderboard_screen.h"

#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "platform/game_services/board/input_rules.h"
#include "platform/game_services/game_services_state.h"

namespace game_services {

namespace {

constexpr glm::vec4 kTextColour{0.92f, 0.94f, 1.0f, 1.0f};
constexpr glm::vec4 kDimColour{0.65f, 0.7f, 0.8f, 1.0f};
constexpr glm::vec4 kWarningColour{1.0f, 0.62f, 0.3f, 1.0f};

// Makes an empty one-line text in a box 1.5 times as high as its font size. The 22 point rows get
// boxes 33 high at a spacing of 32, so neighbouring boxes overlap by one unit.
engine::Text& line(engine::SceneObject& parent, const std::string& name, float size, glm::vec2 at,
                   float width, engine::TextAlign align) {
    engine::Text& text = engine::createText(parent, name, "", size);
    text.alignment = align;
    text.colour = kTextColour;
    text.raycastTarget = false;
    auto& rect = *text.getComponent<engine::RectTransform>();
    rect.sizeDelta = {width, size * 1.5f};
    rect.anchoredPosition = at;
    return text;
}

// The buttons share one height and differ only in x. At 170 wide and 200 apart they leave gaps of
// 30, which a wider button or a fourth one would use up.
engine::Button& button(engine::SceneObject& parent, const std::string& name,
                       const std::string& label, float x) {
    engine::Button& made = engine::createButton(parent, name, label);
    auto& rect = *made.getComponent<engine::RectTransform>();
    rect.sizeDelta = {170.0f, 44.0f};
    rect.anchoredPosition = {x, -262.0f};
    made.targetGraphic = made.getComponent<engine::Image>();
    made.getComponent<engine::Image>()->colour = {1.0f, 0.62f, 0.2f, 1.0f};
    return made;
}

// Subscribes an action that runs only while the screen still exists. Capturing the plain reference
// instead would leave it dangling once close() has destroyed the screen.
template <class Action>
void onClick(engine::Button& target, LeaderboardScreen& screen, Action action) {
    target.onClick.subscribe([self = engine::Ref<LeaderboardScreen>(&screen), action] {
        if (self)
            action(*self);
    });
}

void build(LeaderboardScreen& screen, engine::SceneObject& root) {
    engine::createImage(root, "Shade", {0.0f, 0.0f, 0.0f, 0.55f})
        .getComponent<engine::RectTransform>()
        ->stretch();
    engine::Image& panel = engine::createImage(root, "Panel", {0.08f, 0.1f, 0.16f, 1.0f});
    panel.getComponent<engine::RectTransform>()->sizeDelta = {660.0f, 600.0f};
    engine::SceneObject& body = panel.sceneObject();

    engine::Text& title =
        line(body, "Title", 38.0f, {0.0f, 255.0f}, 600.0f, engine::TextAlign::MiddleCenter);
    title.text = "LEADERBOARD";
    title.bold = true;
    screen.whereLine =
        &line(body, "Where", 18.0f, {0.0f, 215.0f}, 600.0f, engine::TextAlign::MiddleCenter);
    screen.whereLine->colour = kDimColour;
    for (int row = 0; row < LeaderboardScreen::kRows; ++row) {
        // Row 0 sits at 170 and row 9 at 170 - 288 = -118, which leaves 47 units down to the own
        // line at -165. More rows need a smaller spacing or a new layout below.
        const float y = 170.0f - 32.0f * static_cast<float>(row);
        screen.rowNames[row] = &line(body, "Row " + std::to_string(row + 1), 22.0f, {-60.0f, y},
                                     420.0f, engine::TextAlign::MiddleLeft);
        screen.rowScores[row] = &line(body, "Score " + std::to_string(row + 1), 22.0f, {200.0f, y},
                                      180.0f, engine::TextAlign::MiddleRight);
    }
    screen.ownLine =
        &line(body, "Own", 22.0f, {0.0f, -165.0f}, 600.0f, engine::TextAlign::MiddleCenter);
    screen.ownLine->bold = true;
    screen.statusLine =
        &line(body, "Status", 17.0f, {0.0f, -205.0f}, 620.0f, engine::TextAlign::MiddleCenter);

    onClick(button(body, "Refresh Button", "REFRESH", -200.0f), screen,
            [](LeaderboardScreen& s) { s.refresh(); });
    onClick(button(body, "Name Button", "NAME", 0.0f), screen,
            [](LeaderboardScreen& s) { s.startRename(); });
    onClick(button(body, "Close Button", "CLOSE", 200.0f), screen,
            [](LeaderboardScreen& s) { s.close(); });
}

// The character a key types into a name, or 0.
char typedCharacter(engine::Key key, bool shift) {
    // Relies on the letter keys having consecutive values, as the digit keys must below: C is A +
    // 2, which gives 'c', or 'C' with shift.
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(engine::Key::A) && k <= static_cast<int>(engine::Key::Z)) {
        const char letter = static_cast<char>('a' + (k - static_cast<int>(engine::Key::A)));
        return shift ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    if (k >= static_cast<int>(engine::Key::Alpha0) && k <= static_cast<int>(engine::Key::Alpha9))
        return static_cast<char>('0' + (k - static_cast<int>(engine::Key::Alpha0)));
    if (key == engine::Key::Space)
        return ' ';
    if (key == engine::Key::Minus)
        return shift ? '_' : '-';
    if (key == engine::Key::Period)
        return '.';
    // type() takes 0 as "types nothing" and skips the key.
    return 0;
}

}  // namespace

LeaderboardScreen& LeaderboardScreen::open() {
    engine::Engine& world = engine::runtime();
    LeaderboardScreen* screen = world.findObjectOfType<LeaderboardScreen>();
    if (!screen) {
        engine::Canvas& canvas = engine::createCanvas("Leaderboard Screen");
        canvas.sortingOrder = 100;
        screen = &canvas.sceneObject().addComponent<LeaderboardScreen>();
        // Has to follow addComponent(), because it fills the component's own Refs, and to precede
        // refresh(), which skips lines that are not there yet.
        build(*screen, canvas.sceneObject());
    }
    screen->refresh();
    return *screen;
}

bool LeaderboardScreen::isOpen() {
    // The count alone cannot answer, since it includes screens outside the active scene; it only
    // spares the search when it is zero.
    return Census::count > 0 && engine::runtime().findObjectOfType<LeaderboardScreen>() != nullptr;
}

// May be called while an earlier request is still out. Each answer goes to show(), so the last one
// to arrive is what stays on the screen.
void LeaderboardScreen::refresh() {
    GameServicesState& services = GameServicesState::current();
    if (whereLine) {
        whereLine->text =
            services.online() ? "Online: " + services.where() : "The leaderboard on this machine";
    }
    if (statusLine) {
        statusLine->text = "Loading...";
        statusLine->colour = kDimColour;
    }
    services.fetchShownBoard(kRows,
                             [self = engine::Ref<LeaderboardScreen>(this)](const BoardView& view) {
                                 if (self)
                                     self->show(view);
                             });
}

void LeaderboardScreen::show(const BoardView& view) {
    for (int row = 0; row < kRows; ++row) {
        // Rows past the end of the list are blanked rather than skipped: with 3 entries, rows 3 to
        // 9 lose whatever an earlier, longer list left there.
        const bool filled = row < static_cast<int>(view.top.size());
        if (rowNames[row]) {
            rowNames[row]->text =
                filled ? std::to_string(view.top[row].rank) + ".  " + view.top[row].player
                       : std::string();
        }
        if (rowScores[row])
            rowScores[row]->text = filled ? std::to_string(view.top[row].score) : std::string();
    }
    own_ = view.own;
    GameServicesState& services = GameServicesState::current();
    // An answer can arrive in the middle of a rename and must not replace the text being typed.
    if (ownLine && !renaming_) {
        const std::string who = services.signedIn() ? services.player() : "Not signed in";
        ownLine->text = view.own ? who + ":  rank " + std::to_string(view.own->rank) + ",  best " +
                                       std::to_string(view.own->best)
                                 : who + ":  no score yet";
    }
    if (statusLine) {
        // The condition groups as (reachable || !named), so the warning colour is kept for a board
        // that is named but could not be reached.
        statusLine->colour = view.reachable || !view.named ? kDimColour : kWarningColour;
        // The order decides the message: a reached board, then no board chosen, then a server
        // failure, and last the embedded board, the only case that shows the backend's reason.
        if (view.reachable)
            statusLine->text = view.top.empty() ? "No scores yet" : "";
        else if (!view.named)
            statusLine->text = "Sign in from the menu to see the leaderboard.";
        else if (services.online())
            statusLine->text =
                "Offline: the leaderboard server cannot be reached. Refresh to try again.";
        else
            statusLine->text = "The leaderboard is unavailable: " + view.reason;
    }
}

void LeaderboardScreen::close() {
    // Destroys the scene object that open() put the component on, not just the component.
    engine::runtime().destroy(sceneObject());
}

void LeaderboardScreen::startRename() {
    // Enter ends the name, not a press of the selected button.
    engine::runtime().subsystem<engine::UiSystem>().select(nullptr);
    renaming_ = true;
    // Typing starts from an empty name, not from the current one.
    typed_.clear();
    showTyped();
}

void LeaderboardScreen::showTyped() {
    // The underscore behind the typed text marks where the next character goes.
    if (ownLine)
        ownLine->text = "Your name: " + typed_ + "_   (Enter to keep, Escape to cancel)";
}

void LeaderboardScreen::update() {
    // Name entry comes first because the back key has another meaning there: it cancels the
    // rename, where the check below would close the whole screen.
    if (renaming_) {
        type();
        return;
    }
    if (engine::input().backKeyDown())
        close();
}

void LeaderboardScreen::type() {
    const engine::Input& in = engine::input();
    if (in.backKeyDown()) {
        renaming_ = false;
        // Brings the player's standing back to the own line, which showTyped() had overwritten.
        refresh();
        return;
    }
    if (in.keyDown(engine::Key::Return) || in.keyDown(engine::Key::KeypadEnter)) {
        // The result is ignored, because refresh() shows the sign-in state either way: the new
        // name, or "Not signed in".
        auto signedIn = [self = engine::Ref<LeaderboardScreen>(this)](bool) {
            if (self)
                self->refresh();
        };
        if (GameServicesState::current().rename(typed_, signedIn)) {
            // The sign-in answer comes later through the main-thread queue, so this is already
            // false when its refresh() fills the own line.
            renaming_ = false;
        } else if (statusLine) {
            // The rename goes on after a refusal with the typed text kept, so the player can
            // correct it.
            statusLine->text = "A name is 3 to 20 letters, digits, spaces, - _ or .";
            statusLine->colour = kWarningColour;
        }
        return;
    }
    // Calling pop_back() on an empty string is undefined, hence the second test.
    if (in.keyDown(engine::Key::Backspace) && !typed_.empty())
        typed_.pop_back();
    const bool shift = in.key(engine::Key::LeftShift) || in.key(engine::Key::RightShift);
    // Scans the key values from A to Period, so a key added to typedCharacter() must lie in that
    // range to be seen. Keys pressed in the same frame are added in the order of their values, not
    // of the presses.
    for (int k = static_cast<int>(engine::Key::A); k <= static_cast<int>(engine::Key::Period);
         ++k) {
        const auto key = static_cast<engine::Key>(k);
        const char c = in.keyDown(key) ? typedCharacter(key, shift) : 0;
        // Characters beyond the maximum length are dropped; a name that is too short is only
        // caught by rename() on Enter.
        if (c && typed_.size() < kMaxPlayerName)
            typed_ += c;
    }
    showTyped();
}

}  // namespace game_services
