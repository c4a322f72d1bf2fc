#pragma once
// A text label at a point of the world (floating names, score pop-ups),
// drawn facing the screen at the main camera's projection of the object's
// position: it keeps its size in the world, so it shrinks with distance.
// `anchor` says which point of the text sits at the position.

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/overlay.h"

namespace engine {

class WorldText final : public Behaviour<WorldText> {
  public:
    std::string text;
    glm::vec4 colour{1.0f};
    float lineHeight = 0.5f;  // world units
    TextAlign anchor = TextAlign::MiddleCenter;
    bool bold = false;
    // Not drawn further than this from the camera (0: at any distance), for
    // labels that only read from close by, such as a car's instruments.
    float maxDistance = 0.0f;

    struct OnScreen {
        glm::vec2 position;  // pixels, top left origin
        float fontPixels;
        float distance;  // in front of the camera, world units
    };
    // Empty without a main camera or behind it.
    std::optional<OnScreen> project(glm::vec2 screenPixels) const;
    void draw(Overlay& overlay, const OnScreen& placed, glm::vec2 screenPixels) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
