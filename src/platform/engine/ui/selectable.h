#pragma once
// The base of the interactive widgets: interactable flag, the graphic it
// tints by state, and the pointer and keyboard hooks the UI system calls.
// States: disabled (not interactable), pressed (a pointer held down on it),
// highlighted (the mouse over it, or selected for the keyboard), else normal.

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/pointer_event.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

struct ColourTint {
    glm::vec4 normal{1.0f};
    glm::vec4 highlighted{1.18f, 1.18f, 1.18f, 1.0f};  // brightens the graphic
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    // The graphic tinted by state; the object's own graphic when left empty.
    Ref<Graphic> targetGraphic;
    ColourTint colours;
    // A frame drawn around the widget while it is highlighted (hovered or
    // selected for the keyboard) or pressed; none at width 0. Pixels.
    glm::vec4 focusRingColour{0.45f, 0.85f, 1.0f, 0.95f};
    float focusRingWidth = 3.0f;
    bool showsFocusRing() const {
        const State s = state();
        return focusRingWidth > 0.0f && (s == State::Highlighted || s == State::Pressed);
    }

    // Interactable, enabled and active.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    State state() const;
    glm::vec4 stateColour() const;

    void onEnable() override;
    void onDisable() override;

  protected:
    friend class UiSystem;
    // Enter on the selected widget.
    virtual void onSubmit() {}
    // A pointer went down on the widget / moves while held after that;
    // `rect` is the widget's screen rectangle.
    virtual void onPointerDown(const PointerEvent&, const UiRect& /*rect*/) {}
    virtual void onDrag(const PointerEvent&, const UiRect& /*rect*/) {}

  private:
    // Pointer state belongs to the live widget; a copy starts untouched.
    struct PointerState {
        bool hovered = false;
        bool pressed = false;
        PointerState() = default;
        PointerState(const PointerState&) {}
        PointerState& operator=(const PointerState&) { return *this; }
    };
    PointerState pointer_;
};

}  // namespace engine
