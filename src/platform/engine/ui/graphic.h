#pragma once
// Visible UI elements: a graphic draws in its element's rectangle and, as a
// raycast target, catches the pointer there. Its drawn colour is its own
// colour times the tint a widget puts on it (a button's state colour).

#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/overlay.h"

namespace engine {

struct LaidOutElement;

class Graphic : public Component {
  public:
    glm::vec4 colour{1.0f};
    bool raycastTarget = true;

    // Colour × widget tint; alpha 0 while a widget hides the graphic.
    glm::vec4 drawnColour() const { return shown_ ? colour * tint_ : glm::vec4(0.0f); }
    bool shown() const { return shown_; }

    // Set by the widgets that drive this graphic.
    void setTint(glm::vec4 tint) { tint_ = tint; }
    void setShown(bool shown) { shown_ = shown; }

    virtual void draw(Overlay& overlay, const LaidOutElement& element) const = 0;

  private:
    glm::vec4 tint_{1.0f};
    bool shown_ = true;
};

// A filled rectangle.
class Image final : public Behaviour<Image, Graphic> {
  public:
    void draw(Overlay& overlay, const LaidOutElement& element) const override;
};

// A string laid out in the rectangle, wrapped at its width. fontSize is in
// canvas units, so it scales with the canvas and the element's scale.
class Text final : public Behaviour<Text, Graphic> {
  public:
    Text() { colour = glm::vec4(0.196f, 0.196f, 0.196f, 1.0f); }

    std::string text;
    float fontSize = 14.0f;
    TextAlign alignment = TextAlign::UpperLeft;
    bool bold = false;
    // A rim of outlineColour, outlineWidth canvas units wide, drawn under the
    // glyphs so the text reads on any background; none at width 0. Its alpha
    // follows the text's (a fading label fades its outline too).
    float outlineWidth = 0.0f;
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 0.85f};

    void draw(Overlay& overlay, const LaidOutElement& element) const override;
};

}  // namespace engine
