#pragma once
// Captured frames and PNG files.

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// RGBA, 8 bits a channel, row 0 at the top.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // Colour at pixel (x, y) from the top left, 0..1.
    glm::vec4 pixel(int x, int y) const;
};

// Throws RenderError naming the file when it cannot be written.
void writePng(const PixelImage& image, const std::filesystem::path& path);

}  // namespace engine
