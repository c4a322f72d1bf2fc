/*
 * Draws flat rectangles, images and text over the screen in list order, so later items cover
 * earlier ones. Each item becomes two triangles per quad in vertices_, and flush() sends the
 * collected batch with the program and texture recorded for it. The batch fields describe the
 * vertices already waiting, so draw() must flush before it changes them to something different.
 * Neighbouring rectangles, or texts that use the same atlas, can thus share one draw call.
 */
#include "platform/engine/render/detail/overlay_pass.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/engine/render/detail/shader_sources.h"
#include "platform/engine/render/gpu_resources.h"
#include "platform/engine/render/text_fonts.h"

namespace engine::detail {
namespace {

struct Line {
    std::vector<std::uint32_t> glyphs;
    float width = 0.0f;
};

// Splits at newlines, and wraps before a word that would overflow the box.
std::vector<Line> layoutLines(const std::vector<std::uint32_t>& text, const FontAtlas& atlas,
                              float boxWidth) {
    // There is at least one line, even for empty text, and each newline opens another, so blank
    // lines keep their height.
    std::vector<Line> lines(1);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        std::size_t end = i;
        float wordWidth = 0.0f;
        // A word carries the space before it. The end == i test accepts that leading space and
        // makes the loop take at least one code point, so the outer loop always advances.
        while (end < text.size() && text[end] != '\n' && (end == i || text[end] != ' ')) {
            wordWidth += atlas.advance(text[end]);
            ++end;
        }
        Line& line = lines.back();
        // A word too wide for the box stays whole on an empty line and overflows it. With a box of
        // 100, a line of 40 and " next" at 70 including a space of 5, the sum 110 wraps, and the
        // new line starts 65 wide.
        if (!line.glyphs.empty() && line.width + wordWidth > boxWidth) {
            lines.emplace_back();
            if (text[i] == ' ') {  // the space that broke the line is not drawn
                wordWidth -= atlas.advance(' ');
                ++i;
            }
        }
        // Fetched again because emplace_back may have moved the lines, which would leave the
        // earlier reference dangling.
        Line& target = lines.back();
        target.glyphs.insert(target.glyphs.end(), text.begin() + static_cast<long>(i),
                             text.begin() + static_cast<long>(end));
        target.width += wordWidth;
        i = end;
    }
    return lines;
}

// Both helpers rely on TextAlign listing its values row by row, three to a row: value 5 is row 1,
// column 2, middle right. Reordering the enum would break them.
int column(TextAlign a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int row(TextAlign a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

}  // namespace

OverlayPass::OverlayPass()
    : fonts_(TextFonts::regular(), TextFonts::bold()),
      flat_("overlay/flat", overlayVertexSource(), overlayFragmentSource(OverlayFill::Flat)),
      glyphs_("overlay/glyphs", overlayVertexSource(), overlayFragmentSource(OverlayFill::Glyphs)),
      image_("overlay/image", overlayVertexSource(), overlayFragmentSource(OverlayFill::Image)),
      stream_(2, sizeof(Vertex)) {}

// With uvMax 0 all corners read the same texture coordinate, which suits flat fills; 1 spans the
// whole image.
void OverlayPass::addQuad(const OverlayItem& item, float uvMax) {
    const auto& c = item.colour;
    const Vertex a{item.min.x, item.min.y, 0, 0, c.r, c.g, c.b, c.a};
    const Vertex b{item.max.x, item.min.y, uvMax, 0, c.r, c.g, c.b, c.a};
    const Vertex d{item.max.x, item.max.y, uvMax, uvMax, c.r, c.g, c.b, c.a};
    const Vertex e{item.min.x, item.max.y, 0, uvMax, c.r, c.g, c.b, c.a};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void OverlayPass::addText(const OverlayItem& item, FontAtlas& atlas) {
    const auto lines = layoutLines(decodeUtf8(item.text), atlas, item.max.x - item.min.x);
    const float blockHeight = atlas.lineHeight() * static_cast<float>(lines.size());
    const float boxHeight = item.max.y - item.min.y;
    float top = item.min.y;
    // A block 40 high in a box 100 high starts 30 down when centred. A block taller than the box
    // gives a negative shift, so it sticks out equally at top and bottom.
    if (row(item.align) == 1)
        top += (boxHeight - blockHeight) * 0.5f;
    if (row(item.align) == 2)
        top += boxHeight - blockHeight;
    const auto& c = item.colour;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float pen = item.min.x;
        const float slack = (item.max.x - item.min.x) - line.width;
        if (column(item.align) == 1)
            pen += slack * 0.5f;
        if (column(item.align) == 2)
            pen += slack;
        // Rounding starts each line at a whole coordinate: left edge 10 plus half a slack of 15
        // gives 17.5, which becomes 18.
        pen = std::round(pen);
        const float baseline =
            std::round(top + atlas.ascent() + atlas.lineHeight() * static_cast<float>(l));
        for (std::uint32_t cp : line.glyphs) {
            const GlyphQuad q = atlas.glyph(cp, pen, baseline);
            const Vertex a{q.x0, q.y0, q.s0, q.t0, c.r, c.g, c.b, c.a};
            const Vertex b{q.x1, q.y0, q.s1, q.t0, c.r, c.g, c.b, c.a};
            const Vertex d{q.x1, q.y1, q.s1, q.t1, c.r, c.g, c.b, c.a};
            const Vertex e{q.x0, q.y1, q.s0, q.t1, c.r, c.g, c.b, c.a};
            vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
        }
    }
}

void OverlayPass::flush() {
    if (vertices_.empty())
        return;
    // An image has a texture too, so its flag is tested before the texture; a batch without either
    // is flat.
    const GlProgram& program = batchIsImage_ ? image_ : batchTexture_ != 0 ? glyphs_ : flat_;
    if (&program != inUse_) {
        program.use();
        inUse_ = &program;
    }
    if (batchTexture_ != 0) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
    }
    stream_.drawTriangles(vertices_.data(), vertices_.size());
    vertices_.clear();
}

void OverlayPass::draw(const std::vector<OverlayItem>& items, int screenWidth, int screenHeight) {
    if (items.empty())
        return;
    // Uniforms belong to each program, so all three get the screen size and texture unit 0 up
    // front, and flush() only has to switch programs.
    for (GlProgram* program : {&flat_, &glyphs_, &image_}) {
        program->use();
        glUniform2f(program->uniform("uScreen"), static_cast<float>(screenWidth),
                    static_cast<float>(screenHeight));
        glUniform1i(program->uniform("uTexture"), 0);
    }
    // The loop above leaves image_ bound last. Changing the order of its list means changing this
    // too, or flush() could skip a needed switch.
    inUse_ = &image_;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while alpha uses a factor of one for the source, so coverage
    // builds up: 0.5 over 0.5 gives 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stream_.bind();
    for (const OverlayItem& item : items) {
        if (item.kind == OverlayItem::Kind::Rect) {
            // Waiting rectangles have texture 0, so another one joins them; text must be drawn
            // first or it would be filled by the flat program.
            if (batchTexture_ != 0)
                flush();
            batchTexture_ = 0;
            batchIsImage_ = false;
            addQuad(item, 0.0f);
            continue;
        }
        if (item.kind == OverlayItem::Kind::Image) {
            // Images come one to a batch: each brings its own texture.
            flush();
            batchTexture_ = gpuTexture(*item.texture);
            batchIsImage_ = true;
            addQuad(item, 1.0f);
            flush();
            continue;
        }
        if (item.text.empty())
            continue;
        // A text beyond ASCII may replace the atlas of its size: what was
        // batched with the old one is drawn first.
        const bool latin = needsLatin(item.text);
        if (latin)
            flush();
        FontAtlas& atlas = fonts_.atlas(item.bold, item.fontPixels, latin);
        // Text in another size or weight may use another atlas, and waiting glyphs must be drawn
        // with the one their coordinates came from.
        if (batchTexture_ != atlas.texture())
            flush();
        batchTexture_ = atlas.texture();
        batchIsImage_ = false;
        addText(item, atlas);
    }
    // The last batch has no following item to push it out, so it is drawn here while blending is
    // still on.
    flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine::detail
