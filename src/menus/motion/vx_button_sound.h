#pragma once
// Plays the click sound when its element is clicked.

#include "platform/engine.h"

namespace menus {

class VX_ButtonSound : public engine::Behaviour<VX_ButtonSound> {
  public:
    void onPointerClick(const engine::PointerEvent& data) override;
};

}  // namespace menus
