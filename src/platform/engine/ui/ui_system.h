#pragma once
// The UI subsystem: draws every enabled root canvas and 3-D text through the
// screen overlay, and turns the pointers of the Input subsystem into widget
// states, presses, drags and clicks at the start of each frame.
//
// Drawing order: world texts and world canvases, then screen canvases; among
// canvases by sortingOrder, then by hierarchy; within a canvas parents before
// children, siblings in order. The pointer reaches the topmost raycast target
// under it; a click (press and release over the same target) goes, as
// onPointerClick, to every enabled component of the nearest object from that
// graphic upwards that has a widget, else of the graphic's own object.
// Headless nothing is drawn, but layout, hit testing and clicks work the same.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"

namespace engine {

class Canvas;
class Input;
class Overlay;
class SceneObject;
class Selectable;
class WorldText;
struct Pointer;

class UiSystem final : public Subsystem {
  public:
    UiSystem();
    ~UiSystem() override;

    // Root canvases, in drawing order.
    std::vector<Canvas*> canvasesInDrawOrder() const;
    void draw(Overlay& overlay, glm::vec2 screenPixels) const;

    struct Hit {
        SceneObject* graphic = nullptr;  // the topmost raycast target
        SceneObject* target = nullptr;   // what a click there reaches
    };
    std::optional<Hit> raycast(glm::vec2 screenPixels) const;

    // The widget Enter submits to (also shown highlighted); pressing on a
    // widget selects it, pressing elsewhere clears the selection.
    Selectable* selected() const;
    void select(Selectable* selectable);

    void frameBegin() override;

  private:
    friend class Canvas;
    friend class Selectable;
    friend class WorldText;
    void addCanvas(Canvas& canvas) { canvases_.push_back(&canvas); }
    void removeCanvas(Canvas& canvas);
    void addSelectable(Selectable& selectable) { selectables_.push_back(&selectable); }
    void removeSelectable(Selectable& selectable);
    void addWorldText(WorldText& text) { worldTexts_.push_back(&text); }
    void removeWorldText(WorldText& text);

    struct Press {
        int pointerId;
        Ref<SceneObject> target;
        Ref<Selectable> widget;
        glm::vec2 pressPosition;
    };
    void followPointer(const Pointer& pointer, Selectable*& mouseOver);
    void submitFromKeys(const Input& input);
    void refreshTints() const;

    Input& input_;
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<WorldText*> worldTexts_;
    std::vector<Press> presses_;
    Ref<Selectable> selected_;
    int overlayToken_ = 0;
};

// The current engine's UI, created on first use.
UiSystem& ui();

}  // namespace engine
