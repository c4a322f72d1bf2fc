/*
 * Builds the labels, panels and buttons of the screens on top of the engine's own create
 * functions, then applies the shared styling. Each function returns a reference to the new
 * component, so callers can adjust it further.
 */
#include "content/ui_kit.h"

#include "menus/motion/vx_button_sound.h"

namespace content::ui {

engine::Text& text(engine::SceneObject& parent, const std::string& name, const std::string& value,
                   float size, engine::TextAlign align, glm::vec4 colour, bool bold) {
    engine::Text& t = engine::createText(parent, name, value, size);
    t.alignment = align;
    t.colour = colour;
    t.bold = bold;
    // Labels take no pointer hits, so a caption does not get in the way of the button beneath it.
    t.raycastTarget = false;
    // Large text from size 60 up gets the thicker outline; a 22 point caption gets 1.5.
    t.outlineWidth = size >= 60.0f ? 3.0f : 1.5f;
    return t;
}

// The component must sit on an object with a RectTransform, since the result is dereferenced
// directly.
engine::RectTransform& rectOf(engine::Component& c) {
    return *c.getComponent<engine::RectTransform>();
}

engine::Image& panel(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 offset, glm::vec4 colour) {
    engine::Image& image = engine::createImage(parent, name, colour);
    image.raycastTarget = false;
    auto& rect = rectOf(image);
    rect.anchorAt(anchor, size);
    rect.anchoredPosition = offset;
    return image;
}

engine::Button& button(engine::SceneObject& parent, const std::string& name,
                       const std::string& label, glm::vec2 size, glm::vec2 at, glm::vec4 colour,
                       float fontSize) {
    engine::Button& b = engine::createButton(parent, name, label);
    auto& rect = rectOf(b);
    rect.sizeDelta = size;
    rect.anchoredPosition = at;
    auto* image = b.getComponent<engine::Image>();
    image->colour = colour;
    b.targetGraphic = image;
    // Focus shows: warm and bright, far from the resting colour.
    b.colours.highlighted = {1.6f, 1.35f, 0.6f, 1.0f};
    b.colours.pressed = {0.7f, 0.7f, 0.7f, 1.0f};
    engine::Text& caption = captionOf(b);
    caption.fontSize = fontSize;
    caption.bold = true;
    caption.colour = kWhite;
    b.sceneObject().addComponent<menus::VX_ButtonSound>();
    return b;
}

// Relies on the button having a child named "Text" that carries the caption; renaming that child
// breaks this lookup.
engine::Text& captionOf(engine::Button& b) {
    return *b.transform().find("Text")->sceneObject().getComponent<engine::Text>();
}

}  // namespace content::ui
