#include "platform/ads/video_frames.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/engine/resources.h"

namespace ads {
namespace {

struct Module {
    OpenVideoFramesEntry open = nullptr;
    std::string problem;
};

// Installed beside the program's prefix, else where the build tree made it.
const Module& module() {
    static const Module loaded = [] {
        Module m;
        const std::filesystem::path installed =
            engine::programFolder() / ".." / CORVANE_VIDEO_MODULE_INSTALLED;
        void* handle = nullptr;
        for (const std::filesystem::path& candidate :
             {installed, std::filesystem::path(CORVANE_VIDEO_MODULE_BUILT)}) {
            std::error_code missing;
            if (!std::filesystem::exists(candidate, missing))
                continue;
            handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                m.problem = dlerror();
                return m;
            }
            break;
        }
        if (!handle) {
            m.problem = "the video codec module is not installed";
            return m;
        }
        m.open = reinterpret_cast<OpenVideoFramesEntry>(dlsym(handle, kOpenVideoFramesEntry));
        if (!m.open)
            m.problem = std::string("the video codec module has no ") + kOpenVideoFramesEntry;
        return m;
    }();
    return loaded;
}

}  // namespace

std::unique_ptr<VideoFrames> openVideoFrames(std::string bytes, std::string& error) {
    const Module& codec = module();
    if (!codec.open) {
        error = "no video decoding: " + codec.problem;
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<VideoFrames>(codec.open(&bytes, &error));
}

}  // namespace ads
