/*
 * Once a frame, frameBegin sends each pointer through raycast to find the topmost target under it,
 * and turns the result into hover, press, drag, click and selection; keys then submit the selected
 * widget. Presses are remembered by pointer id between frames, which is how a release is matched
 * to where it began. Drawing runs apart from this, when the overlay calls the source added in the
 * constructor. Both sides use canvasesInDrawOrder, drawing forwards and hit testing backwards, so
 * the canvas seen on top is also the first to be hit.
 */
#include "platform/engine/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/detail/callback_guard.h"
#include "platform/engine/host/screen.h"
#include "platform/engine/input/input.h"
#include "platform/engine/overlay.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/detail/layout.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/world_text.h"
#include "platform/engine/ui/world_view.h"

namespace engine {
namespace {

glm::vec2 screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Sorts canvases: world ones first, then by sorting order, then by where
// they are in the hierarchy (scene, then sibling indices from the root).
std::vector<int> drawKey(const Canvas& canvas) {
    // Filled from the least important entry to the most important, then reversed for a
    // lexicographic compare. A screen canvas with sorting order 2, the third child of the first
    // root object, gets {1, 2, 0, 0, 2}: mode, order, persistent flag, then sibling indices from
    // the root. At equal mode and order, persistent objects come after those of the scene.
    std::vector<int> path;
    for (const Transform* t = &canvas.transform(); t; t = t->parent())
        path.push_back(t->siblingIndex());
    const bool persistent = canvas.sceneObject().scene() == &Engine::current().persistentObjects();
    path.push_back(persistent ? 1 : 0);
    path.push_back(canvas.sortingOrder);
    path.push_back(canvas.mode == CanvasMode::WorldSpace ? 0 : 1);
    std::reverse(path.begin(), path.end());
    return path;
}

Selectable* widgetOn(const SceneObject& object) {
    for (Selectable* s : object.getComponents<Selectable>()) {
        if (s->isActiveAndEnabled())
            return s;
    }
    return nullptr;
}

}  // namespace

UiSystem::UiSystem() : input_(Engine::current().subsystem<Input>()) {
    // Input is created first, so it has taken in the frame's events before
    // the UI reads the pointers.
    overlayToken_ = Engine::current().subsystem<Overlay>().addSource(
        [this](Overlay& overlay, glm::vec2 screen) { draw(overlay, screen); }, 0, true);
}

UiSystem::~UiSystem() {
    // The overlay source captures this, so it has to be removed while the overlay still exists; at
    // shutdown the engine or the overlay may already be gone.
    if (!Engine::exists())
        return;
    if (auto* overlay = Engine::current().findSubsystem<Overlay>())
        overlay->removeSource(overlayToken_);
}

Selectable* UiSystem::selected() const {
    return selected_.get();
}
void UiSystem::select(Selectable* selectable) {
    selected_ = selectable;
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::removeSelectable(Selectable& selectable) {
    std::erase(selectables_, &selectable);
    // Without this, Enter could still be sent to a widget that has been disabled.
    if (selected_ == &selectable)
        selected_ = nullptr;
}

void UiSystem::removeWorldText(WorldText& text) {
    std::erase(worldTexts_, &text);
}

std::vector<Canvas*> UiSystem::canvasesInDrawOrder() const {
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (Canvas* c : canvases_) {
        // Only root canvases are listed, each with its key built once before sorting rather than
        // at every comparison.
        if (c->isRootCanvas())
            keyed.emplace_back(drawKey(*c), c);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> ordered;
    for (auto& [key, canvas] : keyed)
        ordered.push_back(canvas);
    return ordered;
}

namespace {
void drawFocusRing(Overlay& overlay, const UiRect& r, const Selectable& widget) {
    const float w = widget.focusRingWidth;
    const glm::vec4 c = widget.focusRingColour;
    // Four strips lie outside the rectangle: width 3 around 10 to 50 reaches from 7 to 53. The top
    // and bottom strips take in the corners and the side strips fit between them, so a translucent
    // colour does not overlap itself and look denser there.
    const glm::vec2 min = r.min - glm::vec2(w), max = r.max + glm::vec2(w);
    overlay.rect(min, {max.x, r.min.y}, c);
    overlay.rect({min.x, r.max.y}, max, c);
    overlay.rect({min.x, r.min.y}, {r.min.x, r.max.y}, c);
    overlay.rect({r.max.x, r.min.y}, {max.x, r.max.y}, c);
}
}  // namespace

void UiSystem::draw(Overlay& overlay, glm::vec2 screen) const {
    refreshTints();
    // The scope has to stay alive until the world texts and canvases are drawn, since they are
    // laid out as this camera sees them.
    if (const Camera* eye = overlay.viewer()) {
        // A camera's own image: the world UI only, seen through it.
        const WorldViewScope scope(*eye, screen);
        drawWorldTexts(overlay, screen);
        for (const Canvas* canvas : canvasesInDrawOrder()) {
            if (canvas->mode == CanvasMode::WorldSpace)
                drawCanvas(overlay, *canvas, screen);
        }
        return;
    }
    const Camera* main = Camera::main();
    // When the main camera draws the world UI into its own image, the screen pass leaves it out,
    // or it would appear twice.
    const bool worldInCameras = main && main->drawsWorldUi();
    if (!worldInCameras)
        drawWorldTexts(overlay, screen);
    for (const Canvas* canvas : canvasesInDrawOrder()) {
        if (!worldInCameras || canvas->mode == CanvasMode::ScreenSpace)
            drawCanvas(overlay, *canvas, screen);
    }
}

void UiSystem::drawWorldTexts(Overlay& overlay, glm::vec2 pixels) const {
    // Labels far away first, so nearer ones cover them.
    std::vector<std::pair<WorldText::OnScreen, const WorldText*>> labels;
    // Texts that project to nothing are left out, and the placement is kept so that sorting and
    // drawing use the same one.
    for (const WorldText* text : worldTexts_) {
        if (auto placed = text->project(pixels))
            labels.emplace_back(*placed, text);
    }
    std::stable_sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) {
        return a.first.distance > b.first.distance;
    });
    for (const auto& [placed, text] : labels)
        text->draw(overlay, placed, pixels);
}

void UiSystem::drawCanvas(Overlay& overlay, const Canvas& canvas, glm::vec2 pixels) {
    layOutCanvas(canvas, pixels, [&](const LaidOutElement& element) {
        for (const Graphic* g : element.object->getComponents<Graphic>()) {
            if (g->isActiveAndEnabled())
                g->draw(overlay, element);
        }
        // The ring comes after the element's own graphics so that it lies over them.
        for (const Selectable* widget : element.object->getComponents<Selectable>()) {
            if (widget->isActiveAndEnabled() && widget->showsFocusRing())
                drawFocusRing(overlay, element.screen, *widget);
        }
    });
}

std::optional<UiSystem::Hit> UiSystem::hitOn(const Canvas& canvas, glm::vec2 pixels,
                                             glm::vec2 point) const {
    // Elements arrive in the order in which drawCanvas draws them, so each later match overwrites
    // the earlier one and the last is the one on top.
    SceneObject* topmost = nullptr;
    layOutCanvas(canvas, pixels, [&](const LaidOutElement& element) {
        if (!element.screen.contains(point))
            return;
        for (const Graphic* g : element.object->getComponents<Graphic>()) {
            if (g->raycastTarget && g->shown() && g->isActiveAndEnabled())
                topmost = element.object;
        }
    });
    if (!topmost)
        return std::nullopt;
    // The target starts as the element itself, so a graphic with no widget above it can still be
    // clicked. The walk up then moves it to the nearest object with an active widget, for example
    // from a button's caption to the button.
    Hit hit{topmost, topmost};
    for (SceneObject* o = topmost; o; o = o->parent()) {
        if (widgetOn(*o)) {
            hit.target = o;
            break;
        }
        // Checked after the widget test, so a widget on the canvas object itself is still found.
        if (o == &canvas.sceneObject())
            break;
    }
    return hit;
}

std::optional<UiSystem::Hit> UiSystem::raycast(glm::vec2 point) const {
    const Camera* main = Camera::main();
    const bool worldInCameras = main && main->drawsWorldUi();
    // World canvases seen through a camera need the screen point translated into that camera's
    // image; with no mapping they are passed over and only screen canvases can be hit.
    const auto mapped = worldInCameras && pointerMap_ ? pointerMap_(point) : std::nullopt;
    const auto canvases = canvasesInDrawOrder();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        std::optional<Hit> hit;
        if ((*canvas)->mode == CanvasMode::ScreenSpace || !worldInCameras) {
            hit = hitOn(**canvas, screenSize(), point);
        } else if (mapped && mapped->camera) {
            // Lays the canvas out through the camera whose image the pointer is over, with that
            // image's size and pixel in place of the screen's.
            const WorldViewScope scope(*mapped->camera, mapped->imagePixels);
            hit = hitOn(**canvas, mapped->imagePixels, mapped->pixel);
        }
        if (hit)
            return hit;
    }
    return std::nullopt;
}

// Hit tests the world canvases alone, for a caller that already knows the camera and the pixel in
// its image.
std::optional<UiSystem::Hit> UiSystem::raycastSeenBy(const Camera& camera, glm::vec2 imagePixels,
                                                     glm::vec2 pixel) const {
    const WorldViewScope scope(camera, imagePixels);
    const auto canvases = canvasesInDrawOrder();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if ((*canvas)->mode != CanvasMode::WorldSpace)
            continue;
        if (auto hit = hitOn(**canvas, imagePixels, pixel))
            return hit;
    }
    return std::nullopt;
}

// The order matters: pointers first, so that selection and presses are current, then lost presses,
// hover and keys, and the tints last so that they show the outcome.
void UiSystem::frameBegin() {
    Selectable* mouseOver = nullptr;
    const auto pointers = input_.pointers();
    for (const Pointer& p : pointers)
        followPointer(p, mouseOver);
    // A press whose pointer has gone (the window lost it) ends without a click.
    std::erase_if(presses_, [&](const Press& press) {
        const bool gone = std::none_of(pointers.begin(), pointers.end(),
                                       [&](const Pointer& p) { return p.id == press.pointerId; });
        // The widget is empty when the press landed on none, or when it has been destroyed since.
        if (gone && press.widget)
            press.widget->pointer_.pressed = false;
        return gone;
    });
    // Rewrites the flag on every listed widget, so the one the mouse has left is cleared too.
    // Touches do not set mouseOver, so a finger does not highlight by hovering.
    for (Selectable* s : selectables_)
        s->pointer_.hovered = s == mouseOver;
    submitFromKeys(input_);
    refreshTints();
}

void UiSystem::followPointer(const Pointer& p, Selectable*& mouseOver) {
    const auto hit = raycast(p.position);
    SceneObject* target = hit ? hit->target : nullptr;
    Selectable* widget = target ? widgetOn(*target) : nullptr;
    if (!p.isTouch())
        mouseOver = widget;

    auto press = std::find_if(presses_.begin(), presses_.end(),
                              [&](const Press& pr) { return pr.pointerId == p.id; });
    // pressPosition comes from the remembered press, or is the current position when there is
    // none.
    PointerEvent event{p.id, p.position,
                       press != presses_.end() ? press->pressPosition : p.position, p.isTouch()};
    auto widgetRect = [](const Selectable& s) {
        const auto* rt = s.getComponent<RectTransform>();
        const auto rect = rt ? rt->screenRect() : std::nullopt;
        return rect.value_or(UiRect{});
    };

    if (p.pressed) {
        // Keeps at most one press per pointer id, so the search above finds the right one.
        if (press != presses_.end())
            presses_.erase(press);
        presses_.push_back({p.id, target, widget, p.position});
        press = presses_.end() - 1;
        event.pressPosition = p.position;
        // Pressing on empty space or on a widget that is not interactable clears the selection.
        select(widget && widget->isInteractable() ? widget : nullptr);
        if (widget && widget->isInteractable()) {
            widget->pointer_.pressed = true;
            widget->onPointerDown(event, widgetRect(*widget));
        }
    } else if (p.held && press != presses_.end() && press->widget) {
        // Drags go to the widget where the press began, even when the pointer has left it; this
        // lets a slider follow a pointer beyond its ends.
        press->widget->onDrag(event, widgetRect(*press->widget));
    }

    // Tested apart from the press branch, so a press and release that arrive in the same frame
    // still make a click.
    if (!p.released || press == presses_.end())
        return;
    // Copied out because erasing the press invalidates the iterator.
    const Ref<SceneObject> pressedOn = press->target;
    if (press->widget)
        press->widget->pointer_.pressed = false;
    presses_.erase(press);
    // A click needs the release on the object that was pressed. A match with a live object also
    // means that target is not null below.
    if (!pressedOn || pressedOn.get() != target)
        return;
    click(*target, event);
}

void UiSystem::click(SceneObject& target, const PointerEvent& event) {
    // Handlers may add or remove components: call a snapshot.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target.components())
        receivers.emplace_back(c.get());
    for (const Ref<Component>& c : receivers) {
        // Tested again before each call, because an earlier handler may have destroyed or disabled
        // this component.
        if (c && c->isActiveAndEnabled())
            engine::detail::guardCallback(*c, "onPointerClick", [&] { c->onPointerClick(event); });
    }
}

void UiSystem::submitFromKeys(const Input& input) {
    // Alt+Enter belongs to the window (fullscreen).
    const bool alt = input.key(Key::LeftAlt) || input.key(Key::RightAlt);
    // Alt holds back only the main Enter key; the keypad's Enter submits either way.
    const bool enter = (input.keyDown(Key::Return) && !alt) || input.keyDown(Key::KeypadEnter);
    keysSubmitted_ = false;
    if (!enter && !input.gamepadButtonDown(GamepadButton::A))
        return;
    const Selectable* s = selected();
    // Noted before submitting, since the handler may disable the widget or change the selection.
    keysSubmitted_ = s && s->isInteractable();
    submitSelected();
}

void UiSystem::submitSelected() {
    if (Selectable* s = selected(); s && s->isInteractable())
        s->onSubmit();
}

// Called both at the end of frameBegin and at the start of draw, so a state changed between the
// two is drawn with its own colour.
void UiSystem::refreshTints() const {
    for (const Selectable* s : selectables_) {
        if (s->targetGraphic)
            s->targetGraphic->setTint(s->stateColour());
    }
}

UiSystem& ui() {
    return Engine::current().subsystem<UiSystem>();
}

}  // namespace engine
