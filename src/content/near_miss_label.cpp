/*
 * Places the near-miss label beside the car's outline on the screen and keeps its combo banner in
 * step with the points. Each late update first refreshes the banner, then projects the car's
 * bounds, picks a side and moves the contents from the pinned point to the car's edge. Pixels are
 * used for the comparison and canvas units for the final offset. When something needed is missing,
 * the last placement stays.
 */
#include "content/near_miss_label.h"

#include <array>
#include <string>

#include "effects/scenery/vx_viewport.h"
#include "gameplay/run/vx_player_handler.h"
#include "platform/engine/render.h"
#include "platform/vehicle.h"

namespace content {

// Merges the boxes of the active renderers and projects the corners of the result. The rectangle
// can therefore be larger than the visible car, but does not cut into it.
std::optional<engine::UiRect> screenRectOf(const engine::SceneObject& car,
                                           const engine::Camera& camera) {
    std::optional<engine::Bounds> bounds;
    for (const auto* renderer : car.getComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->isActiveAndEnabled())
            continue;
        const engine::Bounds b = renderer->worldBounds();
        if (bounds)
            bounds->encapsulate(b);
        else
            bounds = b;
    }
    if (!bounds)
        return std::nullopt;
    const float height = static_cast<float>(engine::Screen::height());
    // Starts inside out, so the first corner sets both min and max.
    engine::UiRect rect{glm::vec2(1e9f), glm::vec2(-1e9f)};
    // The three bits of the index choose the signs: corner 5 is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        const engine::Vec3 s = camera.worldToScreenPoint(bounds->center + sign * bounds->extents);
        if (s.z <= 0.0f)
            return std::nullopt;  // part of the car is behind the camera
        // Screen points count y upwards and the rectangle downwards: at a height of 720, y 700
        // becomes 20.
        const glm::vec2 p(s.x, height - s.y);
        rect.min = glm::min(rect.min, p);
        rect.max = glm::max(rect.max, p);
    }
    return rect;
}

namespace {

void growFrom(engine::Text& text, bool towardsRight, float pivotY) {
    auto* rect = text.getComponent<engine::RectTransform>();
    if (!rect)
        return;
    rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
    rect->pivot = {towardsRight ? 0.0f : 1.0f, pivotY};
    text.alignment =
        towardsRight
            ? (pivotY > 0.5f ? engine::TextAlign::UpperLeft : engine::TextAlign::MiddleLeft)
            : (pivotY > 0.5f ? engine::TextAlign::UpperRight : engine::TextAlign::MiddleRight);
}

}  // namespace

void NearMissPlacement::lateUpdate() {
    auto* car = car_.get();
    engine::Camera* camera = engine::Camera::main();
    const auto* canvas = getComponentInParent<engine::Canvas>();
    const auto* anchor = getComponent<effects::VX_Viewport>();
    if (!car || !camera || !canvas || !anchor || !content)
        return;
    // Must come before the fade check below, or the banner would keep its last alpha once the
    // points reach zero.
    showBanner();
    // Faded out: nothing shows, so nothing needs to keep clear of the car.
    if (points && points->colour.a <= 0.0f)
        return;
    const auto carRect = screenRectOf(car->sceneObject(), *camera);
    if (!carRect)
        return;
    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    const float pixelsPerUnit = canvas->scaleFactor(screen);
    if (pixelsPerUnit <= 0.0f)
        return;

    // Where VX_Viewport puts this element's pivot this frame.
    const engine::Vec3 beside =
        car->transform().position() + engine::Vec3(anchor->leftSide ? -1.0f : 1.0f, 0.0f, 0.0f);
    const float pinnedX = camera->worldToScreenPoint(beside).x;

    const float need = reach * pixelsPerUnit;
    const float roomRight = screen.x - (carRect->max.x + kGapPixels);
    const float roomLeft = carRect->min.x - kGapPixels;
    bool right = !anchor->leftSide;
    // The anchor's own side wins while the contents fit there; otherwise the roomier side does.
    // With 168 pixels on the right, 888 on the left and 260 needed, the label goes left.
    if ((right ? roomRight : roomLeft) < need)
        right = roomRight >= roomLeft;
    const float edge = right ? carRect->max.x + kGapPixels : carRect->min.x - kGapPixels;
    // The offset is from the pinned pivot: an edge 60 pixels to its right at a scale of 1.5 gives
    // 40 units.
    content->anchoredPosition = {(edge - pinnedX) / pixelsPerUnit, 0.0f};
    if (points)
        growFrom(*points, right, 0.5f);
    if (banner)
        growFrom(*banner, right, 1.0f);
}

void NearMissPlacement::showBanner() {
    if (!points || !banner)
        return;
    // A new label: latch the combo it was scored with.
    if (points->text != shownPoints_) {
        shownPoints_ = points->text;
        const auto* scoring = engine::runtime().findObjectOfType<gameplay::VX_PlayerHandler>();
        // Without a handler the combo counts as 0, which keeps the banner hidden.
        shownCombo_ = scoring ? scoring->combo : 0;
        banner->text = "NEAR MISS \u00d7" + std::to_string(shownCombo_);
    }
    glm::vec4 colour = banner->colour;
    colour.a = shownCombo_ >= 2 ? points->colour.a : 0.0f;
    banner->colour = colour;
}

}  // namespace content
