#pragma once
// Video creatives: a media file held in memory, decoded on a thread of its
// own into RGBA frames a few ahead of the play time, handed to the main
// thread's texture as their time comes.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/creative.h"
#include "platform/ads/video_frames.h"

namespace ads {

class DecodedVideo final : public VideoSource {
  public:
    // Opens the file and decodes its first frame; none, with the reason in
    // `error`, when it holds no video this machine can decode.
    static std::shared_ptr<DecodedVideo> open(std::string bytes, std::string& error);
    ~DecodedVideo() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    double durationSeconds() const override { return duration_; }
    void play() override;
    void present(double seconds, engine::Texture2D& into) override;

    // The first frame, for the texture shown before play starts.
    std::vector<std::uint8_t> firstFrame() const;

  private:
    struct Frame {
        double seconds;
        std::vector<std::uint8_t> rgba;
    };
    DecodedVideo() = default;
    void decodeLoop();

    std::unique_ptr<VideoFrames> decoder_;
    int width_ = 0;
    int height_ = 0;
    double duration_ = 0.0;
    Frame first_;

    std::mutex mutex_;
    std::condition_variable room_;
    std::deque<Frame> ready_;
    bool stopping_ = false;
    std::thread worker_;
    double shownSeconds_ = -1.0;
};

}  // namespace ads
