/*
 * Rasterises a font's glyphs at one pixel size into a single-channel GL texture and answers where
 * each one lies in it. FontLibrary::atlas() finds or builds the atlas for a face and size; the
 * FontAtlas constructor measures, places, draws and uploads the glyphs, and later lookups go
 * through slot(). decodeUtf8() yields the code points those lookups take, and needsLatin() tells
 * from the raw bytes whether to ask for the larger set. The macro compiles stb_truetype's function
 * bodies here, so only one source file of a program may define it.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/engine/render/detail/font.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/render/render_error.h"

namespace engine::detail {
namespace {

// Printable ASCII and Latin-1.
constexpr int kAsciiFirst = 32, kAsciiCount = 95;
constexpr int kLatinFirst = 160, kLatinCount = 96;

constexpr int kMaxSide = 4096;
constexpr int kPadding = 1;

// Places the glyph boxes in rows, tallest first, inside width x height; false
// when they do not all fit.
bool shelve(std::vector<stbrp_rect>& rects, int width, int height) {
    // Sorts pointers, because the boxes themselves must stay in glyph order: stb matches them to
    // the ranges by position when it renders.
    std::vector<stbrp_rect*> order;
    for (stbrp_rect& r : rects)
        order.push_back(&r);
    std::stable_sort(order.begin(), order.end(),
                     [](const stbrp_rect* a, const stbrp_rect* b) { return a->h > b->h; });
    int x = 0, y = 0, rowHeight = 0;
    for (stbrp_rect* r : order) {
        if (x + r->w > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        if (r->w > width || y + r->h > height)
            return false;
        r->x = static_cast<stbrp_coord>(x);
        r->y = static_cast<stbrp_coord>(y);
        r->was_packed = 1;
        x += r->w;
        rowHeight = std::max(rowHeight, r->h);
    }
    return true;
}

}  // namespace

struct FontAtlas::Packed {
    // ASCII fills entries 0 to 94 and Latin-1 entries 95 to 190; slot() and the two ranges in the
    // constructor depend on this layout.
    stbtt_packedchar chars[kAsciiCount + kLatinCount];
};

FontAtlas::FontAtlas(std::span<const unsigned char> file, float pixels, bool latin)
    : packed_(std::make_unique<Packed>()), latin_(latin) {
    stbtt_fontinfo info;
    stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixels);
    ascent_ = ascent * scale;
    // Descent is negative in font units, so subtracting it adds. With ascent 1900, descent -500,
    // gap 100 and 24 pixels, the scale is 0.01, the ascent 19 and the line height 25.
    lineHeight_ = (ascent - descent + gap) * scale;

    // The smallest atlas of power-of-two sides that holds every glyph: their
    // boxes are measured first and the bitmap is rasterised once, at the
    // size that fits (a square guessed from the pixel size wasted half of a
    // large one).
    const int glyphs = kAsciiCount + (latin ? kLatinCount : 0);
    const int rangeCount = latin ? 2 : 1;
    stbtt_pack_range ranges[2] = {};
    ranges[0] = {pixels, kAsciiFirst, nullptr, kAsciiCount, packed_->chars, 0, 0};
    ranges[1] = {pixels, kLatinFirst, nullptr, kLatinCount, packed_->chars + kAsciiCount, 0, 0};
    std::vector<stbrp_rect> rects(glyphs);
    stbtt_pack_context pack{};
    // This first pass has no bitmap and only measures.
    stbtt_PackBegin(&pack, nullptr, kMaxSide, kMaxSide, 0, kPadding, nullptr);
    stbtt_PackSetOversampling(&pack, pixels < 24.0f ? 2 : 1, 1);
    stbtt_PackFontRangesGatherRects(&pack, &info, ranges, rangeCount, rects.data());
    stbtt_PackEnd(&pack);
    // Each box already includes padding at its left and top, so only the right and bottom edges
    // need the strip held back here.
    for (width_ = height_ = 64; !shelve(rects, width_ - kPadding, height_ - kPadding);) {
        if (width_ >= kMaxSide && height_ >= kMaxSide)
            break;  // what does not fit shows as blank boxes
        // Sides double in turn, width first: 64x64, 128x64, 128x128, 256x128.
        if (height_ < width_)
            height_ *= 2;
        else
            width_ *= 2;
    }
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(width_) * height_, 0);
    stbtt_PackBegin(&pack, bitmap.data(), width_, height_, 0, kPadding, nullptr);
    // Oversampling and padding must match the measuring pass, as the box sizes include both.
    stbtt_PackSetOversampling(&pack, pixels < 24.0f ? 2 : 1, 1);
    stbtt_PackFontRangesRenderIntoRects(&pack, &info, ranges, rangeCount, rects.data());
    stbtt_PackEnd(&pack);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 bitmap.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &texture_);
}

// With Latin-1 loaded, code point 233 gives 95 + 73 = 168; without it, 31, the entry of '?'.
int FontAtlas::slot(std::uint32_t cp) const {
    if (cp >= kAsciiFirst && cp < kAsciiFirst + kAsciiCount)
        return static_cast<int>(cp - kAsciiFirst);
    if (latin_ && cp >= kLatinFirst && cp < kLatinFirst + kLatinCount) {
        return kAsciiCount + static_cast<int>(cp - kLatinFirst);
    }
    return '?' - kAsciiFirst;
}

float FontAtlas::advance(std::uint32_t cp) const {
    return packed_->chars[slot(cp)].xadvance;
}

GlyphQuad FontAtlas::glyph(std::uint32_t cp, float& penX, float baseline) const {
    stbtt_aligned_quad q;
    float y = baseline;
    stbtt_GetPackedQuad(packed_->chars, width_, height_, slot(cp), &penX, &y, &q, 0);
    return {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1};
}

FontLibrary::FontLibrary(const std::filesystem::path& regular, const std::filesystem::path& bold)
    : regular_(regular), bold_(bold) {}

FontAtlas& FontLibrary::atlas(bool bold, float pixels, bool latin) {
    // The rounded size is the key, so 17.6 and 18.2 share the atlas of 18.
    const int size = std::clamp(static_cast<int>(std::lround(pixels)), 4, 256);
    auto& entry = atlases_[{bold, size}];
    // A Latin atlas also serves later ASCII requests. Replacing an ASCII one destroys it, so
    // references returned earlier for that face and size dangle.
    if (!entry || (latin && !entry->hasLatin())) {
        entry = std::make_unique<FontAtlas>((bold ? bold_ : regular_).bytes(),
                                            static_cast<float>(size), latin);
    }
    return *entry;
}

bool needsLatin(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xe  ? 2
                    : (c >> 3) == 0x1e ? 3
                                       : -1;
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The shifted mask strips the length bits of the lead byte: C3 A9 gives 3, then 3 * 64 +
        // 41 = 233.
        std::uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                valid = false;
            cp = (cp << 6) | (next & 0x3f);
        }
        out.push_back(valid ? cp : '?');
        // After a bad sequence only the lead byte is skipped, so C3 41 reads as '?' and then 'A'.
        i += valid ? extra + 1 : 1;
    }
    return out;
}

}  // namespace engine::detail
