#pragma once
// An on/off switch. A click or Enter flips it while interactable; every change
// of isOn raises onValueChanged with the new value, except through
// setIsOnWithoutNotify. The check graphic shows while it is on.

#include "platform/engine/event.h"
#include "platform/engine/ui/selectable.h"

namespace engine {

class Toggle final : public Behaviour<Toggle, Selectable> {
  public:
    Ref<Graphic> checkGraphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onEnable() override;
    void onPointerClick(const PointerEvent& event) override;

  protected:
    void onSubmit() override;

  private:
    void showCheck();
    bool isOn_ = true;
};

}  // namespace engine
