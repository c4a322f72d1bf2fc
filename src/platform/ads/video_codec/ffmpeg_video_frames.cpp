// The video codec module: FFmpeg decoding a media file held in memory. Built
// as a library of its own that the game loads the first time it opens a video.

#include "platform/ads/video_frames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace ads {
namespace {

// Wider frames are scaled down to this width; narrower ones keep their own, rounded down to an
// even number.
constexpr int kMaxWidth = 640;
constexpr int kIoBufferSize = 32 * 1024;

// The file in memory, read through FFmpeg's I/O callbacks.
struct MemoryFile {
    std::string bytes;
    std::size_t position = 0;

    // Returns at most what is left, so a read near the end may be short. `position` stays within
    // the size, so the subtraction cannot wrap. The end must be told as AVERROR_EOF, because a
    // return of 0 is not FFmpeg's sign for it.
    static int read(void* opaque, std::uint8_t* buffer, int size) {
        auto& file = *static_cast<MemoryFile*>(opaque);
        const std::size_t left = file.bytes.size() - file.position;
        if (left == 0)
            return AVERROR_EOF;
        const std::size_t n = std::min(left, static_cast<std::size_t>(size));
        std::memcpy(buffer, file.bytes.data() + file.position, n);
        file.position += n;
        return static_cast<int>(n);
    }
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto& file = *static_cast<MemoryFile*>(opaque);
        const auto size = static_cast<std::int64_t>(file.bytes.size());
        // AVSEEK_SIZE is a question, not a move: FFmpeg wants the file's size and the position
        // must stay where it is.
        if (whence & AVSEEK_SIZE)
            return size;
        std::int64_t target = offset;
        // The mask drops flags such as AVSEEK_FORCE that FFmpeg may add to the origin. In a file
        // of 1000 bytes, SEEK_END with offset -100 gives 900.
        if ((whence & 3) == SEEK_CUR)
            target += static_cast<std::int64_t>(file.position);
        else if ((whence & 3) == SEEK_END)
            target += size;
        // A target equal to the size is allowed; the next read then reports the end.
        if (target < 0 || target > size)
            return -1;
        file.position = static_cast<std::size_t>(target);
        return target;
    }
};

std::string ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

class FfmpegVideoFrames final : public VideoFrames {
  public:
    // Also cleans up after an open that stopped halfway, since these calls accept null pointers.
    // The format context goes before the I/O context it reads through. The buffer is freed through
    // `io->buffer`, because FFmpeg may have replaced the one first allocated and avio_context_free
    // leaves it alone.
    ~FfmpegVideoFrames() override {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io)
            av_freep(&io->buffer);
        avio_context_free(&io);
    }

    // Returns the reason for a failure, or an empty string on success. What was built before a
    // failure is left to the destructor. FFmpeg keeps the address of `file`, so this object must
    // stay in place from here on.
    std::string open(std::string bytes) {
        file.bytes = std::move(bytes);
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
        io = avio_alloc_context(buffer, kIoBufferSize, 0, &file, &MemoryFile::read, nullptr,
                                &MemoryFile::seek);
        format = avformat_alloc_context();
        if (!io || !format)
            return "out of memory";
        format->pb = io;
        // Marks the I/O context as the caller's, so closing the input does not close it too.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (int e = avformat_open_input(&format, nullptr, nullptr, nullptr); e < 0) {
            format = nullptr;  // freed by the failed open
            return "not a media file: " + ffmpegError(e);
        }
        // Some formats do not carry the full stream parameters in their header, so FFmpeg reads
        // ahead into the packets to find them.
        if (int e = avformat_find_stream_info(format, nullptr); e < 0)
            return "unreadable media file: " + ffmpegError(e);
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder)
            return "no video this build can decode";
        const AVStream* video = format->streams[stream];
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, video->codecpar) < 0 ||
            avcodec_open2(codec, decoder, nullptr) < 0)
            return "the video decoder does not open";
        timeBase = av_q2d(video->time_base);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!packet || !frame)
            return "out of memory";
        return {};
    }

    int width() const override { return width_; }
    int height() const override { return height_; }

    // The stream's duration counts in its own time base: 900000 ticks of 1/90000 s are 10 s. The
    // container's duration counts in AV_TIME_BASE units and is the second choice; 0 means neither
    // is known.
    double durationSeconds() const override {
        const AVStream* video = format->streams[stream];
        if (video->duration > 0)
            return static_cast<double>(video->duration) * timeBase;
        if (format->duration > 0)
            return static_cast<double>(format->duration) / AV_TIME_BASE;
        return 0.0;
    }

    // The next frame, scaled to RGBA; false at the end or on an error.
    bool next(double& seconds, std::vector<std::uint8_t>& rgba) override {
        // Asks the decoder for a frame first and feeds it a packet only when it wants more input,
        // as one packet may yield no frame or several. Packets of other streams, such as sound,
        // are dropped.
        for (;;) {
            const int got = avcodec_receive_frame(codec, frame);
            if (got == 0)
                return convert(seconds, rgba);
            if (got != AVERROR(EAGAIN) || drained)
                return false;
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                drained = true;
                // A null packet starts draining: the decoder hands out the frames it still holds,
                // then reports the end. `drained` keeps the file from being read again.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream && avcodec_send_packet(codec, packet) < 0) {
                av_packet_unref(packet);
                return false;
            }
            av_packet_unref(packet);
        }
    }

  private:
    bool convert(double& seconds, std::vector<std::uint8_t>& rgba) {
        // The output size is fixed by the first frame, and later frames are scaled to it.
        // 1920x1080 becomes 640x360; 1080x1920 gives a height of 1137, made even as 1136.
        if (width_ == 0) {
            width_ = std::min(frame->width, kMaxWidth) & ~1;
            height_ = std::max(2, static_cast<int>(static_cast<long>(frame->height) * width_ /
                                                   std::max(1, frame->width)) &
                                      ~1);
            if (width_ <= 0)
                return false;
        }
        // Reuses the scaler while its parameters stay the same and builds a new one when the frame
        // size or pixel format changes mid-file.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                      static_cast<AVPixelFormat>(frame->format), width_, height_,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler)
            return false;
        rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
        std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
        // RGBA is one packed plane with no padding between rows: 640 pixels take 2560 bytes.
        int strides[4] = {width_ * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        const std::int64_t pts = frame->best_effort_timestamp;
        // A frame without a timestamp is given time 0.
        seconds = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * timeBase;
        av_frame_unref(frame);
        return true;
    }

    MemoryFile file;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0.0;
    int width_ = 0;
    int height_ = 0;
    bool drained = false;
};

}  // namespace
}  // namespace ads

// C linkage keeps the symbol name plain, so it can be looked up by string. The bytes are moved out
// of the caller's string. On success the caller owns the returned object and `error` is empty; on
// failure the half-open decoder is destroyed here.
extern "C" ads::VideoFrames* corvane_open_video_frames(std::string* bytes, std::string* error) {
    auto frames = std::make_unique<ads::FfmpegVideoFrames>();
    *error = frames->open(std::move(*bytes));
    return error->empty() ? frames.release() : nullptr;
}
