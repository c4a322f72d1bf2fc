#pragma once
// A button: raises onClick when clicked (pressed and released on it) or
// submitted with Enter while selected, as long as it is interactable.

#include "platform/engine/event.h"
#include "platform/engine/ui/selectable.h"

namespace engine {

class Button final : public Behaviour<Button, Selectable> {
  public:
    Event<> onClick;

    void onPointerClick(const PointerEvent& event) override;

  protected:
    void onSubmit() override;
};

}  // namespace engine
