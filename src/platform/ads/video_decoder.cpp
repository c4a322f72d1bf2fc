/*
 * Buffers decoded video between a worker thread and the thread that presents it. Opening decodes
 * the first frame and caches size and duration, so once play starts the decoder is used by the
 * worker alone. The worker fills a bounded queue under the mutex, and presenting empties it and
 * wakes the worker.
 */
#include "platform/ads/video_decoder.h"

#include <optional>

namespace ads {
namespace {

constexpr std::size_t kFramesAhead = 4;

}  // namespace

std::shared_ptr<DecodedVideo> DecodedVideo::open(std::string bytes, std::string& error) {
    std::shared_ptr<DecodedVideo> video(new DecodedVideo());
    video->decoder_ = openVideoFrames(std::move(bytes), error);
    if (!video->decoder_)
        return nullptr;
    if (!video->decoder_->next(video->first_.seconds, video->first_.rgba)) {
        error = "the video has no frame that decodes";
        return nullptr;
    }
    video->width_ = video->decoder_->width();
    video->height_ = video->decoder_->height();
    video->duration_ = video->decoder_->durationSeconds();
    return video;
}

DecodedVideo::~DecodedVideo() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    room_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

std::vector<std::uint8_t> DecodedVideo::firstFrame() const {
    return first_.rgba;
}

void DecodedVideo::play() {
    if (!worker_.joinable())
        worker_ = std::thread([this] { decodeLoop(); });
}

void DecodedVideo::decodeLoop() {
    for (;;) {
        Frame frame;
        if (!decoder_->next(frame.seconds, frame.rgba))
            return;
        std::unique_lock lock(mutex_);
        // The frame in hand waits outside the queue, so up to five can be decoded ahead.
        room_.wait(lock, [this] { return stopping_ || ready_.size() < kFramesAhead; });
        if (stopping_)
            return;
        ready_.push_back(std::move(frame));
    }
}

void DecodedVideo::present(double seconds, engine::Texture2D& into) {
    std::optional<Frame> due;
    {
        std::lock_guard lock(mutex_);
        // Takes the newest due frame and drops older ones. With a first frame at 0.5 s, play time
        // 0.1 s covers frames up to 0.6 s.
        while (!ready_.empty() && ready_.front().seconds <= seconds + first_.seconds) {
            due = std::move(ready_.front());
            ready_.pop_front();
        }
    }
    room_.notify_one();
    if (!due || due->seconds == shownSeconds_ || into.width() != width_ || into.height() != height_)
        return;
    shownSeconds_ = due->seconds;
    into.setRgba(std::move(due->rgba));
}

}  // namespace ads
