/*
 * Reads single pixels from captured frames and writes frames out as PNG through stb. The macro
 * makes the stb header emit its function bodies, so just one source file of the program may define
 * it.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/engine/render/screenshot.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/engine/render/render_error.h"

namespace engine {

glm::vec4 PixelImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range("image pixel " + std::to_string(x) + "," + std::to_string(y) +
                                " outside " + std::to_string(width) + "x" + std::to_string(height));
    }
    // Four bytes a pixel, row by row: in an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
    // * 4 = 36. The cast comes first so that large images do not overflow int.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void writePng(const PixelImage& image, const std::filesystem::path& path) {
    if (image.empty())
        throw RenderError("screenshot " + path.string() + ": the image is empty");
    // Cleared so that a failure does not report the cause of some earlier error.
    errno = 0;
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        throw RenderError("screenshot " + path.string() + ": cannot write (" +
                          (errno ? std::strerror(errno) : "unknown error") + ")");
    }
}

}  // namespace engine
