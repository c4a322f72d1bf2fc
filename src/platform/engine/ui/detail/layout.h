#pragma once
// Where UI elements are: each element's rectangle follows from its parent's
// (RectTransform), with local scales applied about the pivots, in canvas
// units; a canvas projection then maps canvas units to screen pixels.

#include "platform/engine/detail/internal_only.h"

#include <functional>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class SceneObject;

// One element's rectangle in its parent's units, and the scaling that the
// local scales of it and its ancestors add up to.
struct ElementPlacement {
    UiRect local;
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    UiRect inCanvas() const { return {offset + local.min * scale, offset + local.max * scale}; }
    // The placement of a child object (without a RectTransform it fills this one).
    ElementPlacement child(const SceneObject& object) const;
};

class CanvasProjection {
  public:
    // Empty for a world canvas when there is no main camera.
    static std::optional<CanvasProjection> of(const Canvas& canvas, glm::vec2 screenPixels);

    // The canvas's own rectangle in canvas units.
    UiRect canvasRect() const { return canvasRect_; }
    // Screen pixels (top left origin); empty when behind the camera.
    std::optional<UiRect> toScreen(const UiRect& inCanvas) const;
    // Screen pixels per canvas unit at the canvas's centre.
    float pixelsPerUnit() const { return pixelsPerUnit_; }

  private:
    const Canvas* canvas_ = nullptr;
    glm::vec2 screen_{0.0f};
    UiRect canvasRect_;
    float scale_ = 1.0f;  // screen canvases
    float pixelsPerUnit_ = 1.0f;
};

struct LaidOutElement {
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    UiRect screen;           // pixels, top left origin, y down
    float textScale = 1.0f;  // screen pixels per canvas unit of font size here
};

// The canvas and every active element below it, each parent before its
// children and siblings in order: the order they are drawn in.
void layOutCanvas(const Canvas& canvas, glm::vec2 screenPixels,
                  const std::function<void(const LaidOutElement&)>& visit);

// The screen rectangle of one element; empty when not under an enabled
// canvas or not in view.
std::optional<UiRect> screenRectOf(const SceneObject& element, glm::vec2 screenPixels);

}  // namespace engine
