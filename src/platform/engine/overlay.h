#pragma once
// The screen overlay: 2-D items (filled rectangles, text) drawn after the 3-D
// pass, in the order they were added. Whoever draws on the screen (the UI
// canvases, debug boxes) registers a source; the renderer asks every source
// for its items once per rendered frame, then draws them. Without a renderer
// (headless) nothing is collected.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/engine.h"

namespace engine {

class Camera;
class Texture2D;

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct OverlayItem {
    enum class Kind { Rect, Text, Image };
    Kind kind = Kind::Rect;
    // Screen pixels, origin at the top left, y down.
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec4 colour{1.0f};
    // Text only: laid out inside [min, max] with the alignment.
    std::string text;
    float fontPixels = 16.0f;
    TextAlign align = TextAlign::UpperLeft;
    bool bold = false;
    // Image only: drawn stretched over [min, max], tinted by the colour.
    std::shared_ptr<const Texture2D> texture;
};

class Overlay : public Subsystem {
  public:
    using Source = std::function<void(Overlay&, glm::vec2 screenPixels)>;

    // Returns a token for removeSource. Sources draw by layer (higher over
    // lower), then in the order they were added. A source seen by cameras is
    // also asked for the image of each camera that draws the world UI itself
    // (viewer() tells which); the others draw on the screen only.
    int addSource(Source source, int layer = 0, bool seenByCameras = false);
    void removeSource(int token);

    void rect(glm::vec2 min, glm::vec2 max, glm::vec4 colour);
    void text(std::string text, glm::vec2 min, glm::vec2 max, float fontPixels, glm::vec4 colour,
              TextAlign align = TextAlign::UpperLeft, bool bold = false);
    void image(std::shared_ptr<const Texture2D> texture, glm::vec2 min, glm::vec2 max,
               glm::vec4 tint = glm::vec4(1.0f));

    // Called by the renderer: asks every source, returns the items.
    const std::vector<OverlayItem>& collect(glm::vec2 screenPixels);
    // Asks the sources seen by cameras for the image of `camera`, of that
    // many pixels (item positions are then in the image's pixels).
    const std::vector<OverlayItem>& collectSeenBy(const Camera& camera, glm::vec2 imagePixels);
    // The camera being collected for; null while collecting for the screen.
    const Camera* viewer() const { return viewer_; }

  private:
    OverlayItem& add(OverlayItem::Kind kind, glm::vec2 min, glm::vec2 max, glm::vec4 colour);

    struct Entry {
        int token;
        int layer;
        Source source;
        bool seenByCameras;
    };
    std::vector<Entry> sources_;
    std::vector<OverlayItem> items_;
    int lastToken_ = 0;
    const Camera* viewer_ = nullptr;
};

}  // namespace engine
