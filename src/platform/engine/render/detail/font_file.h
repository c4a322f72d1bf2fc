#pragma once
// Internal to the renderer: a font file mapped read-only into memory. The
// glyph rasteriser reads the file's tables and the outlines of the glyphs it
// draws; mapped, only those pages take memory (read into the heap, every
// byte of both faces did, about 1.4 MB).

#include "platform/engine/detail/internal_only.h"

#include <cstddef>
#include <filesystem>
#include <span>

namespace engine::detail {

class FontFile {
  public:
    // Throws RenderError naming the file when it cannot be opened or mapped,
    // or is not a TrueType font.
    explicit FontFile(const std::filesystem::path& path);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    std::span<const unsigned char> bytes() const { return {data_, size_}; }

  private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace engine::detail
