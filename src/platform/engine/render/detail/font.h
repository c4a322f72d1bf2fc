#pragma once
// Internal to the renderer: fonts rasterised into glyph atlases (one texture
// per font file and pixel size), and the glyph quads laid out from them.

#include "platform/engine/detail/internal_only.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/render/detail/font_file.h"

namespace engine::detail {

struct GlyphQuad {
    float x0, y0, x1, y1;  // screen pixels, y down
    float s0, t0, s1, t1;  // atlas coordinates
};

class FontAtlas {
  public:
    // Printable ASCII, and Latin-1's letters and signs when `latin`; other
    // code points draw as '?'.
    FontAtlas(std::span<const unsigned char> file, float pixels, bool latin);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;

    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    float advance(std::uint32_t codepoint) const;
    // The quad of one glyph on the baseline at penX; moves penX on.
    GlyphQuad glyph(std::uint32_t codepoint, float& penX, float baseline) const;
    unsigned texture() const { return texture_; }
    bool hasLatin() const { return latin_; }

  private:
    struct Packed;
    int slot(std::uint32_t codepoint) const;

    std::unique_ptr<Packed> packed_;
    int width_ = 0;
    int height_ = 0;
    float ascent_ = 0.0f;
    float lineHeight_ = 0.0f;
    unsigned texture_ = 0;
    bool latin_ = false;
};

class FontLibrary {
  public:
    // Maps both files; throws RenderError naming a file that cannot be read
    // or is no font.
    FontLibrary(const std::filesystem::path& regular, const std::filesystem::path& bold);
    // An atlas of ASCII until a text at that size needs Latin-1 (`latin`):
    // then one with both replaces it, and the old one's texture is gone.
    FontAtlas& atlas(bool bold, float pixels, bool latin);

  private:
    FontFile regular_;
    FontFile bold_;
    std::map<std::pair<bool, int>, std::unique_ptr<FontAtlas>> atlases_;
};

// Whether a UTF-8 string has anything beyond ASCII.
bool needsLatin(const std::string& text);

// The code points of a UTF-8 string; malformed bytes read as '?'.
std::vector<std::uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine::detail
