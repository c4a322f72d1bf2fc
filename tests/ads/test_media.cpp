/*
 * Produces small pictures and videos for the ad tests at run time. The PNG is encoded straight
 * into a string. The video passes through an encoder and an MP4 muxer into a file, which is read
 * back once it is closed. The steps depend on their order: open the encoder, write the header,
 * send and drain frames, flush, write the trailer.
 */
#include "ads/test_media.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <stb/stb_image_write.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace ads_test {

std::string pngOfColour(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {r, g, b, 255});
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // Appending keeps the bytes in order however many chunks the writer hands over.
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

namespace {

// Moves every packet the encoder has ready into the file. EAGAIN (it wants another frame) and EOF
// (it is flushed) both end the loop as success; any other negative result is a failure.
bool writePackets(AVCodecContext* codec, AVFormatContext* format, AVStream* stream,
                  AVPacket* packet) {
    for (;;) {
        const int got = avcodec_receive_packet(codec, packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0)
            return false;
        // Writing the header may change the stream's time base, so times counted in frames are
        // converted here.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0)
            return false;
    }
}

}  // namespace

std::string brighteningVideo(const std::filesystem::path& folder, int frames, int framesPerSecond) {
    const std::string path = (folder / "clip.mp4").string();
    AVFormatContext* format = nullptr;
    avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str());
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!format || !encoder)
        return {};
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = 64;
    codec->height = 48;
    codec->time_base = {1, framesPerSecond};
    codec->framerate = {framesPerSecond, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = 4;
    // Must be set before the encoder is opened, since it decides where the codec's headers go.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    bool ok = avcodec_open2(codec, encoder, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
    stream->time_base = codec->time_base;
    ok = ok && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold a reference to the previous frame's buffer; if so, this gives
        // the frame its own copy.
        ok = av_frame_make_writable(frame) >= 0;
        // Climbs from 30 to 230: of 20 frames, i = 10 gives 30 + 2000 / 19 = 135. The max keeps a
        // single frame from dividing by zero.
        const int luma = 30 + (200 * i) / std::max(1, frames - 1);
        for (int y = 0; y < codec->height; ++y)
            for (int x = 0; x < codec->width; ++x)
                frame->data[0][y * frame->linesize[0] + x] = static_cast<std::uint8_t>(luma);
        // The two chroma planes are half size each way, 32x24; 128 is neutral, so the picture
        // stays grey.
        for (int plane = 1; plane < 3; ++plane)
            for (int y = 0; y < codec->height / 2; ++y)
                for (int x = 0; x < codec->width / 2; ++x)
                    frame->data[plane][y * frame->linesize[plane] + x] = 128;
        frame->pts = i;
        ok = ok && avcodec_send_frame(codec, frame) >= 0 &&
             writePackets(codec, format, stream, packet);
    }
    // A null frame makes the encoder release what it still holds; those packets have to be in
    // before the trailer.
    ok = ok && avcodec_send_frame(codec, nullptr) >= 0 &&
         writePackets(codec, format, stream, packet) && av_write_trailer(format) >= 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // Closing flushes buffered bytes to disk, which the read below relies on.
    if (format->pb)
        avio_closep(&format->pb);
    avformat_free_context(format);
    if (!ok)
        return {};
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace ads_test
