#pragma once
// A showroom demo: the space key swaps a clean body version of a car for a
// dirty one and back, and a hint box at the top of the screen says so.

#include <glm/vec2.hpp>

#include "platform/engine.h"

namespace effects {

class SwapTextures : public engine::Behaviour<SwapTextures> {
  public:
    static constexpr const char* kHint = "Press SpaceBar to swap textures!!";

    // The hint box in screen pixels from the top left: 300 x 25, 5 from the
    // top, centred by the integer half of the screen width.
    struct Box {
        glm::vec2 min;
        glm::vec2 size;
    };
    static Box hintBox(int screenWidth);

    engine::Ref<engine::SceneObject> m_CleanTexAuto;
    engine::Ref<engine::SceneObject> m_DirtyTexAuto;

    void update() override;
    void onEnable() override;
    void onDisable() override;

  private:
    int overlayToken_ = 0;
};

}  // namespace effects
