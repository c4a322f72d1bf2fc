#pragma once
// Still images of ad creatives (PNG, JPEG, GIF's first frame, BMP) decoded
// from memory into a texture.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/render/texture.h"

namespace ads {

// None, with the reason in `error`, for data that is not an image or is
// larger than 4096 pixels a side.
std::shared_ptr<engine::Texture2D> decodeImage(std::string_view bytes, std::string& error);

}  // namespace ads
