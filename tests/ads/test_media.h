#pragma once
// Media files made by the test: a PNG of one colour, and a short MPEG-4
// video whose frames grow brighter, encoded with FFmpeg's libraries.

#include <filesystem>
#include <string>

namespace ads_test {

std::string pngOfColour(int width, int height, unsigned char r, unsigned char g, unsigned char b);
// `frames` frames of 64x48 pixels at `framesPerSecond`, in an MP4 file
// written under `folder`; returns the file's bytes (empty on failure).
std::string brighteningVideo(const std::filesystem::path& folder, int frames, int framesPerSecond);

}  // namespace ads_test
