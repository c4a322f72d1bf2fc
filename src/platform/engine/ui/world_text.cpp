/*
 * Turns a label's world position into pixels and hands its text to the overlay. project() finds
 * the anchor pixel, font size and depth through the view in force, and draw() builds a text box
 * from that result, so both need the same picture size. While enabled, the label is registered
 * with the UI system.
 */
#include "platform/engine/ui/world_text.h"

#include "platform/engine/render/camera.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/ui/world_view.h"

namespace engine {

std::optional<WorldText::OnScreen> WorldText::project(glm::vec2 screen) const {
    const WorldView view = currentWorldView();
    if (!view.camera)
        return std::nullopt;
    const Vec3 at = transform().position();
    const Vec3 seen = view.project(at, screen);
    if (seen.z <= 0.0f || (maxDistance > 0.0f && seen.z > maxDistance))
        return std::nullopt;
    const Vec3 top = view.project(at + view.camera->transform().up() * lineHeight, screen);
    const float pixels = glm::length(glm::vec2(top.x - seen.x, top.y - seen.y));
    return OnScreen{{seen.x, seen.y}, pixels, seen.z};
}

void WorldText::draw(Overlay& overlay, const OnScreen& placed, glm::vec2 screen) const {
    if (text.empty() || colour.a <= 0.0f || placed.fontPixels < 1.0f)
        return;
    // A box around the anchor point, wide enough that the text never wraps.
    // TextAlign runs through three columns of each row.
    const int index = static_cast<int>(anchor);
    const glm::vec2 box(4.0f * screen.x, placed.fontPixels);
    // Column and row each become a share of the box: index 4 gives (0.5, 0.5), which centres the
    // box on the position.
    const glm::vec2 fraction(static_cast<float>(index % 3) * 0.5f,
                             static_cast<float>(index / 3) * 0.5f);
    const glm::vec2 min = placed.position - box * fraction;
    overlay.text(text, min, min + box, placed.fontPixels, colour, anchor, bold);
}

void WorldText::onEnable() {
    ui().addWorldText(*this);
}

void WorldText::onDisable() {
    // This lookup may find nothing, whereas ui() would create the system just to remove a label
    // from it.
    if (auto* system = Engine::current().findSubsystem<UiSystem>())
        system->removeWorldText(*this);
}

}  // namespace engine
