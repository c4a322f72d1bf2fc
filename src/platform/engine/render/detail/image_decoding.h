#pragma once
// Still images (PNG, JPEG, GIF's first frame, BMP) decoded from memory into
// a texture: ad creatives and other downloaded pictures.

#include "platform/engine/detail/internal_only.h"

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/render/texture.h"

namespace engine {

// None, with the reason in `error`, for data that is not an image or is
// larger than 4096 pixels a side.
std::shared_ptr<Texture2D> decodeImage(std::string_view bytes, std::string& error);

}  // namespace engine
