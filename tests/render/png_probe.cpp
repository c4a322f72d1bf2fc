// Prints the colour of one pixel of a PNG as "r g b" in 0..255, for the
// window test script: png_probe FILE X Y (from the top left).

#include <cstdio>
#include <cstdlib>

#include "png_file.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_probe FILE X Y\n");
        return 2;
    }
    const engine::PixelImage image = render_test::readPng(argv[1]);
    if (image.empty()) {
        std::fprintf(stderr, "png_probe: cannot read %s\n", argv[1]);
        return 1;
    }
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        std::fprintf(stderr, "png_probe: %d,%d is outside the %dx%d image\n", x, y, image.width,
                     image.height);
        return 1;
    }
    const glm::vec4 c = image.pixel(x, y) * 255.0f;
    std::printf("%d %d %d\n", static_cast<int>(c.r + 0.5f), static_cast<int>(c.g + 0.5f),
                static_cast<int>(c.b + 0.5f));
    return 0;
}
