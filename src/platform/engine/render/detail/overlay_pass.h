#pragma once
// Internal to the renderer: the 2-D overlay drawn over the whole screen after
// the cameras, item by item in the order the sources added them.

#include "platform/engine/detail/internal_only.h"

#include <vector>

#include "platform/engine/overlay.h"
#include "platform/engine/render/detail/font.h"
#include "platform/engine/render/detail/stream_vertices.h"
#include "platform/engine/render/gl_program.h"

namespace engine::detail {

class OverlayPass {
  public:
    // Loads the fonts (RenderError when one is missing).
    OverlayPass();
    OverlayPass(const OverlayPass&) = delete;

    void draw(const std::vector<OverlayItem>& items, int screenWidth, int screenHeight);

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    // A rectangle (uvMax 0) or an image stretched over it (uvMax 1).
    void addQuad(const OverlayItem& item, float uvMax);
    void addText(const OverlayItem& item, FontAtlas& atlas);
    void flush();

    FontLibrary fonts_;
    GlProgram flat_, glyphs_, image_;
    const GlProgram* inUse_ = nullptr;
    StreamVertices stream_;
    std::vector<Vertex> vertices_;
    unsigned batchTexture_ = 0;  // 0: a batch of rectangles
    bool batchIsImage_ = false;
};

}  // namespace engine::detail
