/*
 * rectIn turns anchors, pivot and size delta into a rectangle for one given parent, and screenRect
 * hands the object and the screen size to the layout code.
 */
#include "platform/engine/ui/rect_transform.h"

#include "platform/engine/host/screen.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/detail/layout.h"

namespace engine {

void RectTransform::stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

void RectTransform::anchorAt(glm::vec2 anchor, glm::vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = size;
}

UiRect RectTransform::rectIn(const UiRect& parent) const {
    const glm::vec2 span = parent.size();
    const glm::vec2 lower = parent.min + anchorMin * span;
    const glm::vec2 upper = parent.min + anchorMax * span;
    const glm::vec2 size = (upper - lower) + sizeDelta;
    // The pivot is placed first and the size spread around it: parent 0 to 200, anchors 0 and 1,
    // pivot 0.5, sizeDelta -10 give size 190, pivot at 100, edges 5 and 195.
    const glm::vec2 at = lower + (upper - lower) * pivot + anchoredPosition;
    return {at - size * pivot, at + size * (glm::vec2(1.0f) - pivot)};
}

std::optional<UiRect> RectTransform::screenRect() const {
    return screenRectOf(
        sceneObject(), {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

}  // namespace engine
