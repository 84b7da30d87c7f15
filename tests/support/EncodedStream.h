// Streams made in the tests with libavcodec's encoders: the opening, draining and freeing every such writer needs.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdint>
#include <vector>

namespace encodedstream
{

using Bytes = std::vector<uint8_t>;

// Opens encoder (which it frees), lets feed(frame, send) fill its frames and hand each to send(frame), then flushes;
// the packets come back to back. Empty when the encoder cannot be opened.
template <typename Feed> Bytes Encode(const AVCodec* codec, AVCodecContext* encoder, Feed&& feed)
{
    Bytes bytes;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    if (avcodec_open2(encoder, codec, nullptr) == 0 && frame && packet) {
        auto send = [&](AVFrame* sent) {
            avcodec_send_frame(encoder, sent);
            while (avcodec_receive_packet(encoder, packet) == 0) {
                bytes.insert(bytes.end(), packet->data, packet->data + packet->size);
                av_packet_unref(packet);
            }
        };
        feed(frame, send);
        send(nullptr);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    return bytes;
}

} // namespace encodedstream
