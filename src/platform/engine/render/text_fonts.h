#pragma once
// The font files the overlay text is drawn with: DejaVu Sans and DejaVu Sans
// Bold, from the installed game's fonts folder or else as fontconfig finds
// them. Set before the renderer starts; a missing or unreadable file stops the
// renderer with a RenderError naming it.

#include <filesystem>

namespace engine {

class TextFonts {
  public:
    static std::filesystem::path regular();
    static std::filesystem::path bold();
    static void setFiles(std::filesystem::path regular, std::filesystem::path bold);
};

}  // namespace engine
