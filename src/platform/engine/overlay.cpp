#include "platform/engine/overlay.h"

#include <algorithm>

namespace engine {

int Overlay::addSource(Source source, int layer) {
    const auto after = std::upper_bound(sources_.begin(), sources_.end(), layer,
                                        [](int l, const Entry& e) { return l < e.layer; });
    sources_.insert(after, Entry{++lastToken_, layer, std::move(source)});
    return lastToken_;
}

void Overlay::removeSource(int token) {
    std::erase_if(sources_, [token](const Entry& entry) { return entry.token == token; });
}

void Overlay::rect(glm::vec2 min, glm::vec2 max, glm::vec4 colour) {
    OverlayItem item;
    item.min = min;
    item.max = max;
    item.colour = colour;
    items_.push_back(std::move(item));
}

void Overlay::text(std::string text, glm::vec2 min, glm::vec2 max, float fontPixels,
                   glm::vec4 colour, TextAlign align, bool bold) {
    OverlayItem item;
    item.kind = OverlayItem::Kind::Text;
    item.min = min;
    item.max = max;
    item.colour = colour;
    item.text = std::move(text);
    item.fontPixels = fontPixels;
    item.align = align;
    item.bold = bold;
    items_.push_back(std::move(item));
}

void Overlay::image(std::shared_ptr<const Texture2D> texture, glm::vec2 min, glm::vec2 max,
                    glm::vec4 tint) {
    if (!texture)
        return;
    OverlayItem item;
    item.kind = OverlayItem::Kind::Image;
    item.min = min;
    item.max = max;
    item.colour = tint;
    item.texture = std::move(texture);
    items_.push_back(std::move(item));
}

const std::vector<OverlayItem>& Overlay::collect(glm::vec2 screenPixels) {
    items_.clear();
    // A copy: a source may add or remove sources while drawing.
    auto sources = sources_;
    for (auto& entry : sources)
        entry.source(*this, screenPixels);
    return items_;
}

}  // namespace engine
