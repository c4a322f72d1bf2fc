#pragma once
// Reads PNG files back for the rendering tests.

#include <filesystem>

#include "platform/engine/render/screenshot.h"

namespace render_test {

// Empty image when the file cannot be read.
engine::PixelImage readPng(const std::filesystem::path& path);

}  // namespace render_test
