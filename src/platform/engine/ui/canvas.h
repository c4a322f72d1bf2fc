#pragma once
// The root of a UI tree. A screen canvas covers the screen and scales its
// canvas units with the screen size, from a reference resolution: the scale
// blends (geometrically) between width / reference width and height /
// reference height by `matchWidthOrHeight` (0 width, 1 height). A world
// canvas is a rectangle in the scene (its RectTransform's size, in the
// object's local units), seen through the main camera.
// Canvases draw in order of sortingOrder, then of the hierarchy; a canvas
// below another canvas belongs to that one.

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace engine {

enum class CanvasMode { ScreenSpace, WorldSpace };

class Canvas final : public Behaviour<Canvas> {
  public:
    CanvasMode mode = CanvasMode::ScreenSpace;
    int sortingOrder = 0;
    bool scaleWithScreenSize = true;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    // Canvas pixels per unit when not scaling with the screen size.
    float constantScale = 1.0f;

    // Screen pixels per canvas unit for a screen of that size.
    float scaleFactor(glm::vec2 screenPixels) const;
    // No canvas above it.
    bool isRootCanvas() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
