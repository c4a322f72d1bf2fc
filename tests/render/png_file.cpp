/*
 * Decodes an image file into the engine's pixel image, left empty when loading fails.
 */
#include <stb_image.h>

#include "png_file.h"

#include <algorithm>

namespace render_test {

engine::PixelImage readPng(const std::filesystem::path& path) {
    int width = 0, height = 0, channels = 0;
    // The 4 forces RGBA whatever channels the file has, matching the size copied below.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    engine::PixelImage image;
    if (!data)
        return image;
    image.width = width;
    image.height = height;
    image.rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace render_test
