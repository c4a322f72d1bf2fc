#pragma once
// The frames of one video file, decoded in order and scaled to RGBA: what the
// video codec module gives. The module (FFmpeg and the hundred libraries it
// brings) is loaded the first time a video ad is opened, not at every start.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ads {

class VideoFrames {
  public:
    virtual ~VideoFrames() = default;
    // Known once the first frame has been decoded.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual double durationSeconds() const = 0;
    // The next frame and its time; false at the end or on an error.
    virtual bool next(double& seconds, std::vector<std::uint8_t>& rgba) = 0;
};

// Opens a media file held in memory; none, with the reason in `error`, when
// the module does not load or the file holds no video it can decode.
std::unique_ptr<VideoFrames> openVideoFrames(std::string bytes, std::string& error);

// The module's one entry point, looked up by this name.
using OpenVideoFramesEntry = VideoFrames* (*)(std::string* bytes, std::string* error);
inline constexpr const char* kOpenVideoFramesEntry = "corvane_open_video_frames";

}  // namespace ads
