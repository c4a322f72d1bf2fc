/*
 * Gathers the 2-D items that the registered sources want drawn for one image. Sources stay sorted
 * by layer, and each collect pass empties the shared item list, then calls the sources in that
 * order. They append through rect, text and image, so list order is drawing order.
 */
#include "platform/engine/overlay.h"

#include <algorithm>

namespace engine {

int Overlay::addSource(Source source, int layer, bool seenByCameras) {
    // Finds the first entry of a higher layer, so equal layers keep their order of adding: with
    // layers 0, 0, 5, a new 0 goes in before the 5.
    const auto after = std::upper_bound(sources_.begin(), sources_.end(), layer,
                                        [](int l, const Entry& e) { return l < e.layer; });
    sources_.insert(after, Entry{++lastToken_, layer, std::move(source), seenByCameras});
    return lastToken_;
}

void Overlay::removeSource(int token) {
    std::erase_if(sources_, [token](const Entry& entry) { return entry.token == token; });
}

OverlayItem& Overlay::add(OverlayItem::Kind kind, glm::vec2 min, glm::vec2 max, glm::vec4 colour) {
    // The reference holds only until the next item is added, since the vector may then move its
    // storage.
    OverlayItem& item = items_.emplace_back();
    item.kind = kind;
    item.min = min;
    item.max = max;
    item.colour = colour;
    return item;
}

void Overlay::rect(glm::vec2 min, glm::vec2 max, glm::vec4 colour) {
    add(OverlayItem::Kind::Rect, min, max, colour);
}

void Overlay::text(std::string text, glm::vec2 min, glm::vec2 max, float fontPixels,
                   glm::vec4 colour, TextAlign align, bool bold) {
    OverlayItem& item = add(OverlayItem::Kind::Text, min, max, colour);
    item.text = std::move(text);
    item.fontPixels = fontPixels;
    item.align = align;
    item.bold = bold;
}

void Overlay::image(std::shared_ptr<const Texture2D> texture, glm::vec2 min, glm::vec2 max,
                    glm::vec4 tint) {
    if (texture)
        add(OverlayItem::Kind::Image, min, max, tint).texture = std::move(texture);
}

const std::vector<OverlayItem>& Overlay::collect(glm::vec2 screenPixels) {
    // The returned list is reused, so the next collect of either kind overwrites it.
    items_.clear();
    // A copy: a source may add or remove sources while drawing.
    auto sources = sources_;
    for (auto& entry : sources)
        entry.source(*this, screenPixels);
    return items_;
}

const std::vector<OverlayItem>& Overlay::collectSeenBy(const Camera& camera,
                                                       glm::vec2 imagePixels) {
    items_.clear();
    auto sources = sources_;
    // Set before any source runs, so that a source can ask viewer() which camera it draws for.
    viewer_ = &camera;
    for (auto& entry : sources) {
        if (entry.seenByCameras)
            entry.source(*this, imagePixels);
    }
    viewer_ = nullptr;
    return items_;
}

}  // namespace engine
