// An MP3 stream made in the test with libavcodec's MP3 encoder.
#pragma once

#include "EncodedStream.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace soundfiles
{

using Bytes = encodedstream::Bytes;

// Stereo samples at 44100 Hz as a bare MP3 stream (frames only, no tags); empty when the encoder is missing.
inline Bytes Mp3(const std::vector<int16_t>& samples)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!encoder) return {};
    encoder->sample_rate = 44100;
    encoder->bit_rate = 128000;
    encoder->sample_fmt = AV_SAMPLE_FMT_S16P;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&encoder->ch_layout, &stereo);
    return encodedstream::Encode(codec, encoder, [&](AVFrame* frame, auto&& send) {
        const int frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1152;
        const size_t frames = samples.size() / 2;
        for (size_t at = 0; at < frames; at += size_t(frameSize)) {
            frame->format = AV_SAMPLE_FMT_S16P;
            frame->sample_rate = 44100;
            av_channel_layout_copy(&frame->ch_layout, &stereo);
            frame->nb_samples = int(std::min(frames - at, size_t(frameSize)));
            frame->pts = int64_t(at);
            if (av_frame_get_buffer(frame, 0) < 0) break;
            for (int c = 0; c < 2; ++c) {
                int16_t* plane = reinterpret_cast<int16_t*>(frame->data[c]);
                for (int i = 0; i < frame->nb_samples; ++i)
                    plane[i] = samples[(at + size_t(i)) * 2 + size_t(c)];
            }
            send(frame);
            av_frame_unref(frame);
        }
    });
}

} // namespace soundfiles
