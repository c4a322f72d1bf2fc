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

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/pointer_event.h"

namespace engine {

class Camera;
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
    // The world canvases under a pixel (top left origin) of the own image of
    // `camera`, `imagePixels` large: what a gaze in a headset eye meets.
    std::optional<Hit> raycastSeenBy(const Camera& camera, glm::vec2 imagePixels,
                                     glm::vec2 pixel) const;
    // A click on `target` from outside the pointers (a gaze that dwelt on it,
    // a headset button): onPointerClick on its enabled components.
    void click(SceneObject& target, const PointerEvent& event);

    // While the main camera draws the world UI in its own image, a pointer
    // on the screen meets the world canvases where this map sends it: the
    // camera whose image it lands in, that image's size and the pixel there.
    struct ImagePoint {
        const Camera* camera = nullptr;
        glm::vec2 imagePixels{0.0f};
        glm::vec2 pixel{0.0f};
    };
    using PointerMap = std::function<std::optional<ImagePoint>(glm::vec2 screenPixels)>;
    void setPointerMap(PointerMap map) { pointerMap_ = std::move(map); }

    // The widget Enter submits to (also shown highlighted); pressing on a
    // widget selects it, pressing elsewhere clears the selection.
    Selectable* selected() const;
    void select(Selectable* selectable);
    // Presses the selected widget as Enter does (for code that selects one
    // after this frame's keys were read).
    void submitSelected();
    // Enter, keypad Enter or A pressed the selected widget this frame.
    bool keysSubmittedThisFrame() const { return keysSubmitted_; }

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
    void drawWorldTexts(Overlay& overlay, glm::vec2 pixels) const;
    static void drawCanvas(Overlay& overlay, const Canvas& canvas, glm::vec2 pixels);
    // The topmost raycast target of one root canvas under `point`.
    std::optional<Hit> hitOn(const Canvas& canvas, glm::vec2 pixels, glm::vec2 point) const;

    Input& input_;
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<WorldText*> worldTexts_;
    std::vector<Press> presses_;
    Ref<Selectable> selected_;
    bool keysSubmitted_ = false;
    int overlayToken_ = 0;
    PointerMap pointerMap_;
};

// The current engine's UI, created on first use.
UiSystem& ui();

}  // namespace engine
