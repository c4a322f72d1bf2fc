/*
 * Draws rectangles and text into the overlay at the screen rectangle the layout supplies. Both
 * skip drawing when the drawn colour's alpha is 0, which is also how a hidden graphic stays
 * unseen.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/ui/detail/layout.h"

namespace engine {

void Image::draw(Overlay& overlay, const LaidOutElement& element) const {
    const glm::vec4 c = drawnColour();
    if (c.a > 0.0f)
        overlay.rect(element.screen.min, element.screen.max, c);
}

void Text::draw(Overlay& overlay, const LaidOutElement& element) const {
    const glm::vec4 c = drawnColour();
    if (c.a <= 0.0f || text.empty())
        return;
    // Canvas units to pixels: a width of 2 at textScale 1.5 shifts the copies by 3.
    const float rim = outlineWidth * element.textScale;
    if (rim > 0.0f && outlineColour.a > 0.0f) {
        glm::vec4 under = outlineColour;
        under.a *= c.a;
        // Eight shifted copies: the four sides and the four diagonals.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const glm::vec2 shift(static_cast<float>(dx) * rim, static_cast<float>(dy) * rim);
                overlay.text(text, element.screen.min + shift, element.screen.max + shift,
                             fontSize * element.textScale, under, alignment, bold);
            }
        }
    }
    // Drawn last, so the glyphs cover the middle of the outline copies.
    overlay.text(text, element.screen.min, element.screen.max, fontSize * element.textScale, c,
                 alignment, bold);
}

}  // namespace engine
