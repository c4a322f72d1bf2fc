#pragma once
// An options button for the graphics quality: low, medium or high, the
// engine's quality levels 1, 3 and 5. The button of the current level is
// tinted; any other level tints none.

#include "platform/engine.h"

namespace menus {

class VX_GraphicsLevel : public engine::Behaviour<VX_GraphicsLevel> {
  public:
    enum class graphicsLevel : int { Low = 0, Medium = 1, High = 2 };

    graphicsLevel _graphicsLevel = graphicsLevel::Medium;

    // The engine's quality level this button stands for.
    int qualityLevel() const;

    void OnClick();

    void awake() override;
    void update() override;

  private:
    glm::vec4 defButtonColor_{1.0f};
};

}  // namespace menus
