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
    overlay.text(text, element.screen.min, element.screen.max, fontSize * element.textScale, c,
                 alignment, bold);
}

}  // namespace engine
