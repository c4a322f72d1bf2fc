#pragma once
// Keyboard and gamepad control of a menu: arrows, the d-pad or the left
// stick move the focus to the nearest widget in that direction (Enter or A
// then presses it, through the UI); Escape, Backspace or B goes back: an
// open dialog closes, else the first back route whose panel is shown runs.
// The focused widget wears a bright frame. While a dialog is open the focus
// stays inside it. A panel or dialog counts
// for the back key only once it has been up for a frame, so the key that
// opened it does not close it again.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine.h"

namespace engine {
class Input;
class Selectable;
}  // namespace engine

namespace menus {

class MenuNavigation : public engine::Behaviour<MenuNavigation> {
  public:
    static constexpr float kStickThreshold = 0.6f;
    static constexpr float kRepeatSeconds = 0.28f;

    struct BackRoute {
        engine::Ref<engine::SceneObject> whenShown;
        std::function<void()> back;
    };

    // Dialogs over the panels, topmost first.
    std::vector<engine::Ref<engine::SceneObject>> dialogs;
    // Panels that keep the focus inside while shown (a pause panel over the
    // race's own buttons), without closing on the back key.
    std::vector<engine::Ref<engine::SceneObject>> focusTraps;
    std::vector<BackRoute> backRoutes;
    // Screens with keys of their own (a results board): while one is up this
    // navigation does nothing.
    std::vector<engine::Ref<engine::SceneObject>> standDownWhenShown;
    // And while this says so (a screen that takes typed keys).
    std::function<bool()> standDownWhile;
    // Where the focus goes first when a panel or dialog opens: the first of
    // these that can be reached, else the top-left widget.
    std::vector<engine::Ref<engine::Selectable>> preferred;
    // Off where Escape already has a job (it pauses a race while held).
    bool escapeGoesBack = true;
    // Enter or A with nothing focused presses the first choice, so a player
    // who starts with the keys needs no arrow press first. Off where the
    // screen holds other buttons of its own (a race).
    bool enterPressesFirstChoice = false;

    // `direction` in screen terms: x to the right, y down.
    void move(glm::vec2 direction);
    void back();
    // The widgets the focus can reach now.
    std::vector<engine::Selectable*> reachable() const;
    // A dialog is open, or was at the end of the last frame (the key that
    // closed it this frame was the dialog's): a screen's own shortcuts wait.
    bool dialogUp() const;

    static constexpr glm::vec4 kFrameColour{1.0f, 0.85f, 0.3f, 1.0f};
    static constexpr float kFrameWidth = 4.0f;

    void update() override;
    void lateUpdate() override;

  private:
    engine::SceneObject* openDialog() const;
    void focusFirst(const std::vector<engine::Selectable*>& widgets);
    // True when it handled Enter or A this frame.
    bool pressFirstChoiceOnEnter(const engine::Input& in);
    bool wasShown(const engine::SceneObject* object) const;
    void frameFocus();
    engine::Ref<engine::SceneObject> frame_;
    std::vector<const engine::SceneObject*> shownLastFrame_;

    float repeatLeft_ = 0.0f;
    bool keysInUse_ = false;
};

}  // namespace menus
