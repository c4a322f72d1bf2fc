/*
 * Opens a video through the codec module's entry point and takes ownership of the decoder it
 * returns.
 */
#include "platform/ads/video_frames.h"

#include "platform/engine/module_loader.h"

namespace ads {

std::unique_ptr<VideoFrames> openVideoFrames(std::string bytes, std::string& error) {
    static std::string problem;
    // Looked up once; a failed load is kept too, and `problem` still holds its reason for later
    // calls.
    static const auto open = reinterpret_cast<OpenVideoFramesEntry>(
        engine::loadModuleEntry(CORVANE_VIDEO_MODULE_INSTALLED, CORVANE_VIDEO_MODULE_BUILT,
                                kOpenVideoFramesEntry, problem));
    if (!open) {
        error = "no video decoding: " + problem;
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<VideoFrames>(open(&bytes, &error));
}

}  // namespace ads
