#pragma once
// Renders frames of the engine's scene through SDL's offscreen driver and
// reads the last one back.

#include <filesystem>

#include "platform/engine.h"
#include "platform/engine/render/screenshot.h"

namespace render_test {

struct OffscreenFrame {
    int exitCode = -1;  // the windowed runner's
    engine::PixelImage image;
};

// Runs `frames` frames in an offscreen window, saving the last at `png`.
OffscreenFrame renderOffscreen(engine::Engine& engine, const std::filesystem::path& png,
                               int frames = 2);

}  // namespace render_test
