#pragma once
// The rectangle of a UI element inside its parent's rectangle, as anchors,
// pivot, anchored position and size delta. Units are canvas units (reference
// pixels on a screen canvas) with the origin at the bottom left and y up:
//   anchors  fractions of the parent's rectangle (0,0 bottom left; 1,1 top
//            right); apart they stretch the element with the parent;
//   pivot    the point of the element, as a fraction of its own size, that
//            anchoredPosition places and that local scale scales about;
//   anchoredPosition  the pivot's offset from the anchors' reference point;
//   sizeDelta  the size added to the anchors' span (the plain size when the
//            anchors coincide).
// The object's Transform contributes its local scale (x, y) only.

#include <optional>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class RectTransform final : public Behaviour<RectTransform> {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Fills the parent: anchors at its corners, no offset, no extra size.
    void stretch();
    // Anchors and pivot at one point of the parent (e.g. {0.5, 1} top
    // centre), with this size.
    void anchorAt(glm::vec2 anchor, glm::vec2 size);

    // This element's rectangle within `parent` (both in the parent's units).
    UiRect rectIn(const UiRect& parent) const;

    // Where the element is on the screen, in pixels with the origin at the
    // top left and y down; empty when it is not under an enabled canvas or a
    // world canvas has no camera looking at it.
    std::optional<UiRect> screenRect() const;
};

}  // namespace engine
