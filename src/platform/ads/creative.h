#pragma once
// A creative: what one ad shows. A still image or a video, optional text for
// house ads, how long it plays, when it may be skipped, and the tracking that
// reports its progress to whoever served it.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/render/texture.h"

namespace ads {

class AdTracking;

// Frames of a video over time. The presenter asks for the frame at a play
// time; the source copies it into the texture when it has a newer one.
class VideoSource {
  public:
    virtual ~VideoSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual double durationSeconds() const = 0;
    // Called once when the video starts playing.
    virtual void play() {}
    // Copies the frame shown at `seconds` into `into` (of width × height) if
    // it differs from what was copied last. Main thread.
    virtual void present(double seconds, engine::Texture2D& into) = 0;
};

struct Creative {
    std::shared_ptr<engine::Texture2D> image;  // the still image, or a video's frame
    std::shared_ptr<VideoSource> video;        // none: a still image
    std::string headline;                      // drawn over the image (house ads)
    std::string caption;
    double durationSeconds = 0.0;            // 0: shown until closed
    std::optional<double> skipAfterSeconds;  // none: cannot be skipped
    std::shared_ptr<AdTracking> tracking;    // none: nothing to report
};

}  // namespace ads
