// Small MPEG-4 streams written in the test with libavcodec's encoder, as a raw .m4v file holds them, and the same
// streams with a video object layer header that declares another picture size.
#pragma once

#include "EncodedStream.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace moviefiles
{

using Bytes = encodedstream::Bytes;

// Frames of width x height in flat grey at 25 a second, the stream's headers in it (no encoder name); empty when the
// encoder is missing or fails.
inline Bytes WriteM4v(int width, int height, int frames)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!encoder) return {};
    encoder->width = width;
    encoder->height = height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational{1, 25};
    encoder->flags |= AV_CODEC_FLAG_BITEXACT;
    return encodedstream::Encode(codec, encoder, [&](AVFrame* frame, auto&& send) {
        frame->format = encoder->pix_fmt;
        frame->width = width;
        frame->height = height;
        av_frame_get_buffer(frame, 0);
        for (int i = 0; i < frames; ++i) {
            av_frame_make_writable(frame);
            for (int plane = 0; plane < 3; ++plane)
                std::memset(frame->data[plane], 128, size_t(frame->linesize[plane]) * size_t(plane ? (height + 1) / 2 : height));
            frame->pts = i;
            send(frame);
        }
    });
}

// Bits [at, at + count) of bytes after a start code, most significant first.
inline uint32_t ReadBits(const Bytes& b, size_t start, size_t at, int count)
{
    uint32_t v = 0;
    for (int i = 0; i < count; ++i, ++at)
        v = v << 1 | ((b[start + at / 8] >> (7 - at % 8)) & 1);
    return v;
}
inline void WriteBits(Bytes& b, size_t start, size_t at, int count, uint32_t v)
{
    for (int i = count - 1; i >= 0; --i, ++at) {
        const uint8_t bit = uint8_t(0x80 >> (at % 8));
        b[start + at / 8] = uint8_t((v >> i) & 1 ? b[start + at / 8] | bit : b[start + at / 8] & ~bit);
    }
}

// The stream with the width and height of its first video object layer header (13 bits each, from bit 48 after the
// start code as this encoder lays it out) set to those given; empty when the header is not where it is looked for.
inline Bytes DeclareM4vSize(Bytes stream, int encodedWidth, int encodedHeight, uint32_t width, uint32_t height)
{
    for (size_t i = 0; i + 14 < stream.size(); ++i) {
        if (stream[i] != 0 || stream[i + 1] != 0 || stream[i + 2] != 1 || (stream[i + 3] & 0xF0) != 0x20) continue;
        const size_t start = i + 4;
        if (ReadBits(stream, start, 48, 13) != uint32_t(encodedWidth) ||
            ReadBits(stream, start, 62, 13) != uint32_t(encodedHeight))
            return {};
        WriteBits(stream, start, 48, 13, width);
        WriteBits(stream, start, 62, 13, height);
        return stream;
    }
    return {};
}

// A stream of 16 x 16 frames whose header declares 8191 x 7936, the largest width the header can hold.
inline Bytes HostileM4v()
{
    return DeclareM4vSize(WriteM4v(16, 16, 2), 16, 16, 8191, 7936);
}

} // namespace moviefiles
