#pragma once
// The game's screens share one look: colours, labels, dark panels and
// buttons that click and light up when focused (mouse over, or selected by
// keyboard and gamepad).

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/ui.h"

namespace content::ui {

// Nearly opaque, so text stays readable over the bright showroom car.
inline const glm::vec4 kPanel(0.04f, 0.05f, 0.07f, 0.9f);
inline const glm::vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
inline const glm::vec4 kSoft(0.75f, 0.8f, 0.86f, 1.0f);
inline const glm::vec4 kGold(1.0f, 0.8f, 0.25f, 1.0f);
inline const glm::vec4 kButton(0.16f, 0.19f, 0.26f, 0.95f);
inline const glm::vec4 kAccentButton(1.0f, 0.55f, 0.15f, 1.0f);

engine::Text& text(engine::SceneObject& parent, const std::string& name, const std::string& value,
                   float size, engine::TextAlign align, glm::vec4 colour, bool bold = false);

engine::RectTransform& rectOf(engine::Component& c);

// A dark panel anchored at a point of its parent.
engine::Image& panel(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 offset, glm::vec4 colour = kPanel);

// A button with the click sound and a strong focus tint, at `at` in its
// parent (centred) with `size`.
engine::Button& button(engine::SceneObject& parent, const std::string& name,
                       const std::string& label, glm::vec2 size, glm::vec2 at,
                       glm::vec4 colour = kButton, float fontSize = 22.0f);

// The caption text of a button made by button().
engine::Text& captionOf(engine::Button& button);

}  // namespace content::ui
