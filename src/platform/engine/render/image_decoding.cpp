// stb_image's one implementation in the program.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/engine/render/detail/image_decoding.h"

#include <climits>
#include <vector>

namespace engine {
namespace {
constexpr int kMaxSide = 4096;
}

// Returns a clamped RGBA texture, or null with the reason in `error`. On success `error` is left
// as it was.
std::shared_ptr<Texture2D> decodeImage(std::string_view bytes, std::string& error) {
    // stb_image takes the length as an int, so anything longer must be refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "empty or oversized image data";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Reads only the header, so an image with too long a side is refused before memory for its
    // pixels is taken. The largest allowed, 4096 by 4096, needs 64 MiB as RGBA.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        error = std::string("not an image: ") + stbi_failure_reason();
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return nullptr;
    }
    // The 4 asks for RGBA whatever the file holds. `channels` still gets the file's own count, so
    // the size below uses 4 instead.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("broken image: ") + stbi_failure_reason();
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->setRgba(std::move(rgba));
    texture->setWrap(TextureWrap::Clamp);
    return texture;
}

}  // namespace engine
