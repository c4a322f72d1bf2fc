/*
 * Moves the UI focus by keys, d-pad or stick and takes the player back out of dialogs and panels.
 * Focus choices rest on reachable(), which narrows the scene's widgets to the open dialog or focus
 * trap. update handles back before movement and movement before Enter; lateUpdate then places the
 * frame and records what is shown, a record back() reads in the next frame. Movement and Enter set
 * keysInUse_ and a left click clears it; the flag gates both the frame and the automatic refocus.
 */
#include "menus/common/menu_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/engine/input.h"
#include "platform/engine/ui.h"

namespace menus {

namespace {

// Walks up the parents; the root itself counts as below.
bool below(const engine::SceneObject& object, const engine::SceneObject& root) {
    for (const engine::SceneObject* o = &object; o; o = o->parent()) {
        if (o == &root)
            return true;
    }
    return false;
}

// Callers pass widgets from reachable(), which have a screen rectangle, so the zero fallback does
// not enter their comparisons.
glm::vec2 centre(const engine::Selectable& widget) {
    const auto* rect = widget.getComponent<engine::RectTransform>();
    const auto screen = rect ? rect->screenRect() : std::nullopt;
    return screen ? screen->centre() : glm::vec2(0.0f);
}

// Active, and drawn when it is a canvas.
bool shown(const engine::Ref<engine::SceneObject>& object) {
    if (!object || !object->activeInHierarchy())
        return false;
    const auto* canvas = object->getComponent<engine::Canvas>();
    return !canvas || canvas->enabled();
}

}  // namespace

// Compares addresses without dereferencing them, since a recorded object may have been destroyed
// in the meantime.
bool MenuNavigation::wasShown(const engine::SceneObject* object) const {
    return std::find(shownLastFrame_.begin(), shownLastFrame_.end(), object) !=
           shownLastFrame_.end();
}

void MenuNavigation::frameFocus() {
    // Built on first use, and again should the Ref go empty, as the frame lives under whichever
    // widget had the focus.
    if (!frame_) {
        engine::RectTransform& frame = engine::createElement(sceneObject(), "Focus Frame");
        // Each pair spans one edge: two run along x at a fixed y, two along y at a fixed x.
        const glm::vec2 anchors[4][2] = {
            {{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
        for (const auto& edge : anchors) {
            engine::Image& bar = engine::createImage(frame.sceneObject(), "Edge", kFrameColour);
            // The bars lie over the widget and must not catch the pointer meant for it.
            bar.raycastTarget = false;
            auto* rect = bar.getComponent<engine::RectTransform>();
            rect->anchorMin = edge[0];
            rect->anchorMax = edge[1];
            rect->anchoredPosition = {0.0f, 0.0f};
            // An axis whose anchors coincide gets the bar's thickness, 4. The other stretches with
            // the widget plus 8, so that the bars meet at the corners.
            rect->sizeDelta = {edge[0].x == edge[1].x ? kFrameWidth : 2.0f * kFrameWidth,
                               edge[0].y == edge[1].y ? kFrameWidth : 2.0f * kFrameWidth};
        }
        frame_ = &frame.sceneObject();
    }
    engine::Selectable* focused = engine::ui().selected();
    // Gathering the widgets walks every object: only while the keys are in use.
    const auto reachableNow = [&] {
        const auto widgets = reachable();
        return std::find(widgets.begin(), widgets.end(), focused) != widgets.end();
    };
    const bool show = keysInUse_ && focused && reachableNow();
    // The frame is moved only when the focus has changed to another widget.
    if (show && frame_->parent() != &focused->sceneObject()) {
        frame_->transform().setParent(&focused->transform(), false);
        auto* rect = frame_->getComponent<engine::RectTransform>();
        rect->stretch();
        rect->sizeDelta = {2.0f * kFrameWidth, 2.0f * kFrameWidth};
    }
    if (frame_->activeSelf() != show)
        frame_->setActive(show);
}

void MenuNavigation::lateUpdate() {
    frameFocus();
    shownLastFrame_.clear();
    for (const auto& dialog : dialogs) {
        if (shown(dialog))
            shownLastFrame_.push_back(dialog.get());
    }
    for (const BackRoute& route : backRoutes) {
        if (shown(route.whenShown))
            shownLastFrame_.push_back(route.whenShown.get());
    }
}

engine::SceneObject* MenuNavigation::openDialog() const {
    for (const auto& dialog : dialogs) {
        if (shown(dialog))
            return dialog.get();
    }
    return nullptr;
}

bool MenuNavigation::dialogUp() const {
    return openDialog() || std::any_of(dialogs.begin(), dialogs.end(), [this](const auto& dialog) {
               return wasShown(dialog.get());
           });
}

std::vector<engine::Selectable*> MenuNavigation::reachable() const {
    const engine::SceneObject* dialog = openDialog();
    // An open dialog wins over the traps, and the first trap shown wins over later ones. With
    // neither, the whole scene is open to the focus.
    for (const auto& trap : focusTraps) {
        if (!dialog && shown(trap))
            dialog = trap.get();
    }
    std::vector<engine::Selectable*> widgets;
    for (engine::Selectable* widget : engine::runtime().findObjectsOfType<engine::Selectable>()) {
        const auto* rect = widget->getComponent<engine::RectTransform>();
        // A widget without a screen rectangle has no position that move() could measure.
        if (!widget->isInteractable() || !rect || !rect->screenRect())
            continue;
        if (dialog && !below(widget->sceneObject(), *dialog))
            continue;
        widgets.push_back(widget);
    }
    return widgets;
}

void MenuNavigation::focusFirst(const std::vector<engine::Selectable*>& widgets) {
    for (const auto& choice : preferred) {
        // An empty Ref in preferred matches nothing, because widgets holds no null pointers.
        if (std::find(widgets.begin(), widgets.end(), choice.get()) != widgets.end()) {
            engine::ui().select(choice.get());
            return;
        }
    }
    // Top to bottom, then left to right.
    const auto first = std::min_element(widgets.begin(), widgets.end(), [](auto* a, auto* b) {
        const glm::vec2 pa = centre(*a), pb = centre(*b);
        // Centres within one unit vertically count as one row: y 100.0 and 100.6 are ordered by x.
        return std::abs(pa.y - pb.y) > 1.0f ? pa.y < pb.y : pa.x < pb.x;
    });
    // With nothing reachable the selection is cleared.
    engine::ui().select(first == widgets.end() ? nullptr : *first);
}

void MenuNavigation::move(glm::vec2 direction) {
    keysInUse_ = true;
    const auto widgets = reachable();
    engine::Selectable* current = engine::ui().selected();
    // When the focus is missing or outside the reachable set, the first press only places it and
    // does not move on from there.
    if (!current || std::find(widgets.begin(), widgets.end(), current) == widgets.end()) {
        focusFirst(widgets);
        return;
    }
    const glm::vec2 from = centre(*current);
    engine::Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Selectable* widget : widgets) {
        const glm::vec2 offset = centre(*widget) - from;
        const float along = glm::dot(offset, direction);
        // Drops widgets behind or level with the current one, which are no step in this direction.
        if (widget == current || along <= 1.0f)
            continue;
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Sideways distance costs double. Moving right, a widget offset by (100, 0) scores 100 and
        // one at (60, 30) scores 60 + 2 * 30 = 120, so the straight one wins. direction must have
        // length 1 for these to be distances.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = widget;
        }
    }
    // Without a candidate the focus stays put; it does not wrap round.
    if (best)
        engine::ui().select(best);
}

void MenuNavigation::back() {
    if (engine::SceneObject* dialog = openDialog()) {
        // A dialog that came up only this frame stays open, but the return still uses up the key
        // so that no back route runs beneath it.
        if (wasShown(dialog))
            dialog->setActive(false);
        return;
    }
    for (const BackRoute& route : backRoutes) {
        // Calling an empty std::function throws, so a route without an action is passed over and
        // the next one is tried.
        if (shown(route.whenShown) && wasShown(route.whenShown.get()) && route.back) {
            route.back();
            return;
        }
    }
}

bool MenuNavigation::pressFirstChoiceOnEnter(const engine::Input& in) {
    using engine::Key;
    const bool enter = in.keyDown(Key::Return) || in.keyDown(Key::KeypadEnter) ||
                       in.gamepadButtonDown(engine::GamepadButton::A);
    // If the UI has already submitted a widget on this key press, a second submit would press
    // twice.
    if (!enter || engine::ui().keysSubmittedThisFrame())
        return false;
    const auto widgets = reachable();
    keysInUse_ = true;
    focusFirst(widgets);
    // The UI has already looked for a focused widget this frame.
    engine::ui().submitSelected();
    return true;
}

void MenuNavigation::update() {
    // lateUpdate still runs while standing down, so the record of shown dialogs stays current.
    if (standDownWhile && standDownWhile())
        return;
    for (const auto& screen : standDownWhenShown) {
        if (shown(screen))
            return;
    }
    const engine::Input& in = engine::input();
    using engine::GamepadAxis;
    using engine::GamepadButton;
    using engine::Key;
    if ((escapeGoesBack && in.keyDown(Key::Escape)) || in.keyDown(Key::Backspace) ||
        in.gamepadButtonDown(GamepadButton::B)) {
        back();
        return;
    }
    glm::vec2 step(0.0f);
    // Tab acts as down. When several keys go down in one frame, the first matching branch wins.
    if (in.keyDown(Key::UpArrow) || in.gamepadButtonDown(GamepadButton::DpadUp))
        step = {0.0f, -1.0f};
    else if (in.keyDown(Key::DownArrow) || in.keyDown(Key::Tab) ||
             in.gamepadButtonDown(GamepadButton::DpadDown))
        step = {0.0f, 1.0f};
    else if (in.keyDown(Key::LeftArrow) || in.gamepadButtonDown(GamepadButton::DpadLeft))
        step = {-1.0f, 0.0f};
    else if (in.keyDown(Key::RightArrow) || in.gamepadButtonDown(GamepadButton::DpadRight))
        step = {1.0f, 0.0f};

    // The stick repeats while held.
    const glm::vec2 stick(in.gamepadAxis(GamepadAxis::LeftX), -in.gamepadAxis(GamepadAxis::LeftY));
    // Unscaled time keeps the repeat going while game time is slowed or stopped.
    repeatLeft_ -= engine::time().unscaledDeltaTime();
    if (glm::length(stick) < kStickThreshold) {
        // Releasing the stick clears the wait, so the next push acts at once. A held stick steps
        // every 0.28 s, about 17 frames at 60 per second.
        repeatLeft_ = 0.0f;
    } else if (step == glm::vec2(0.0f) && repeatLeft_ <= 0.0f) {
        // The larger axis decides, and a tie goes to vertical: (0.5, 0.4) has length 0.64, passes
        // the threshold and steps right.
        step = std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(stick.x > 0 ? 1.0f : -1.0f, 0.0f)
                                                     : glm::vec2(0.0f, stick.y > 0 ? 1.0f : -1.0f);
        repeatLeft_ = kRepeatSeconds;
    }
    if (step != glm::vec2(0.0f)) {
        move(step);
        return;
    }
    if (enterPressesFirstChoice && pressFirstChoiceOnEnter(in))
        return;
    if (in.mouseButtonDown(engine::MouseButton::Left))
        keysInUse_ = false;
    // A panel changed under keyboard use: the focus moves to the new panel.
    if (keysInUse_) {
        const auto widgets = reachable();
        engine::Selectable* current = engine::ui().selected();
        if (!current || std::find(widgets.begin(), widgets.end(), current) == widgets.end())
            focusFirst(widgets);
    }
}

}  // namespace menus
