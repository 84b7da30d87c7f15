// Movies as textures through FFmpeg: the file is read from memory only, demuxed by one of the movie formats, and
// every frame of its first decodable video stream becomes a page with the frame's own duration.
// Sections: reading from memory - the decoder - CreateFromQTMovie.
#include "ImageImportMovie.h"

#include "ImageImport.h"
#include "TextureManager.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{

// ---- Reading from memory ------------------------------------------------------------------------------------------

// The movie formats a texture may come in. Formats that name other files or URLs (playlists, concatenation, image
// sequences) are not among them, and every nested open is refused as well.
const char kMovieFormats[] = "mov,mp4,avi,matroska,webm,mpeg,mpegts,mpegvideo,m4v,h264,hevc,flv,asf,ogg,dv";

struct MemoryInput {
    const uint8_t* data;
    size_t size;
    size_t position = 0;

    static int Read(void* opaque, uint8_t* out, int wanted)
    {
        auto* in = static_cast<MemoryInput*>(opaque);
        if (in->position >= in->size) return AVERROR_EOF;
        const size_t take = std::min(size_t(wanted > 0 ? wanted : 0), in->size - in->position);
        std::memcpy(out, in->data + in->position, take);
        in->position += take;
        return int(take);
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence)
    {
        auto* in = static_cast<MemoryInput*>(opaque);
        if (whence & AVSEEK_SIZE) return int64_t(in->size);
        whence &= ~AVSEEK_FORCE;
        int64_t base = 0;
        if (whence == SEEK_CUR)
            base = int64_t(in->position);
        else if (whence == SEEK_END)
            base = int64_t(in->size);
        else if (whence != SEEK_SET)
            return AVERROR(EINVAL);
        if (offset > int64_t(in->size) - base || offset < -base) return AVERROR(EINVAL);
        in->position = size_t(base + offset);
        return int64_t(in->position);
    }
};

int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// FFmpeg's own messages would go to the browser's standard error; a file that cannot be read is not reported.
void QuietLibraryLog()
{
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
}

// ---- The decoder --------------------------------------------------------------------------------------------------

constexpr int kInputBufferSize = 16 << 10;

// swscale writes whole vectors, so its rows are padded and aligned, with slack after the last one.
size_t ScaledStride(int width)
{
    return (size_t(width) * 4 + 63) & ~size_t(63);
}

// What converting a frame holds: the converted picture and its copy without the padding.
uint64_t WorkingBytes(int width, int height)
{
    return width > 0 && height > 0 ? ScaledStride(width) * size_t(height) + 64 + PixelBytes(width, height) : 0;
}

// The largest frame whose two converted pictures fit in what the budget has left. FFmpeg's decoders refuse larger
// ones before decoding them, also those that probe the streams.
int64_t MaxFramePixels(const PixelBudget& budget)
{
    const uint64_t left = budget.taken < budget.limit ? budget.limit - budget.taken : 0;
    return int64_t(std::min<uint64_t>(kMaxImagePixels, left / 8));
}

// One open movie and its video decoder; every FFmpeg object is released with it.
class MovieReader
{
public:
    MovieReader(const uint8_t* bytes, size_t size) : input{bytes, size} {}
    ~MovieReader()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }
    MovieReader(const MovieReader&) = delete;
    MovieReader& operator=(const MovieReader&) = delete;

    bool Open(int64_t maxPixels);
    // Decodes frames into the collection until the movie ends, an error stops it or the collection is full.
    void ReadFrames(AnimationFrames& frames);
    // Frame i's milliseconds: its own duration, else the time to the next frame (or for the last one, to the end of
    // the movie), else one frame at the stream's rate; 0 when none is known (the page keeps 100 ms).
    int32_t FrameMilliseconds(size_t i) const;
    size_t FramesRead() const { return timing.size(); }

private:
    // When a frame kept was shown and for how long, in the stream's time base (0 or below: not known).
    struct FrameTiming {
        int64_t stamp, duration;
    };

    bool FindStreams(int64_t maxPixels);
    bool OpenDecoder(int64_t maxPixels);
    // False once no further frame should be read.
    bool TakeFrame(AnimationFrames& frames);

    MemoryInput input;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    std::vector<uint8_t> scaled, rgba;
    std::vector<FrameTiming> timing;
};

bool MovieReader::Open(int64_t maxPixels)
{
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kInputBufferSize));
    if (!buffer) return false;
    io = avio_alloc_context(buffer, kInputBufferSize, 0, &input, &MemoryInput::Read, nullptr, &MemoryInput::Seek);
    if (!io) {
        av_free(buffer);
        return false;
    }
    format = avformat_alloc_context();
    if (!format) return false;
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = &RefuseNestedOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kMovieFormats, 0);
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    const int opened = avformat_open_input(&format, "", nullptr, &options); // frees format on failure
    av_dict_free(&options);
    if (opened < 0) return false;
    return FindStreams(maxPixels) && OpenDecoder(maxPixels);
}

bool MovieReader::FindStreams(int64_t maxPixels)
{
    std::vector<AVDictionary*> probes(format->nb_streams, nullptr);
    for (AVDictionary*& probe : probes)
        av_dict_set_int(&probe, "max_pixels", maxPixels, 0);
    const int found = avformat_find_stream_info(format, probes.empty() ? nullptr : probes.data());
    for (AVDictionary*& probe : probes)
        av_dict_free(&probe);
    return found >= 0;
}

bool MovieReader::OpenDecoder(int64_t maxPixels)
{
    const AVCodec* codec = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return false;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
    decoder = avcodec_alloc_context3(codec);
    if (!decoder || avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) < 0) return false;
    decoder->thread_count = 1; // the player runs on its host's thread alone
    decoder->max_pixels = maxPixels;
    if (avcodec_open2(decoder, codec, nullptr) < 0) return false;
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    return packet && frame;
}

int32_t MovieReader::FrameMilliseconds(size_t i) const
{
    const AVStream* s = format->streams[stream];
    const FrameTiming& t = timing[i];
    int64_t units = t.duration;
    if (units <= 0 && i + 1 < timing.size() && t.stamp != AV_NOPTS_VALUE && timing[i + 1].stamp != AV_NOPTS_VALUE)
        units = timing[i + 1].stamp - t.stamp;
    const bool timed = s->time_base.num > 0 && s->time_base.den > 0;
    int64_t ms = 0;
    if (units > 0 && timed) {
        ms = av_rescale_q(units, s->time_base, AVRational{1, 1000});
    } else if (i + 1 == timing.size() && timed && t.stamp != AV_NOPTS_VALUE && format->duration > 0) {
        // The last frame lasts to the end of the movie.
        const int64_t start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
        ms =
            format->duration / (AV_TIME_BASE / 1000) - av_rescale_q(t.stamp - start, s->time_base, AVRational{1, 1000});
    }
    if (ms <= 0 && s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0)
        ms = av_rescale(1000, s->avg_frame_rate.den, s->avg_frame_rate.num);
    return ms > 0 && ms <= INT32_MAX ? int32_t(ms) : 0;
}

bool MovieReader::TakeFrame(AnimationFrames& frames)
{
    const int w = frame->width, h = frame->height;
    if (!frames.Work(WorkingBytes(w, h)) || !frames.Room(w, h)) return false;
    scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                  nullptr, nullptr, nullptr);
    if (!scaler) return false;
    const size_t stride = ScaledStride(w);
    try {
        scaled.resize(stride * size_t(h) + 64);
        rgba.resize(size_t(w) * size_t(h) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t* planes[4] = {scaled.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(stride), 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides) != h) return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + size_t(y) * size_t(w) * 4, scaled.data() + size_t(y) * stride, size_t(w) * 4);
    if (!frames.Add(rgba.data(), w, h, 0)) return false;
    timing.push_back(FrameTiming{frame->best_effort_timestamp, frame->pkt_duration});
    return true;
}

void MovieReader::ReadFrames(AnimationFrames& frames)
{
    // The size the stream declares is checked against the budget before anything is decoded.
    if (!frames.Work(WorkingBytes(decoder->width, decoder->height))) return;
    bool more = true;
    bool draining = false;
    while (more) {
        if (!draining) {
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                draining = true; // the end, or damage past which nothing is read: what was decoded stays
                if (avcodec_send_packet(decoder, nullptr) < 0) return;
            } else {
                const bool ours = packet->stream_index == stream;
                const int sent = ours ? avcodec_send_packet(decoder, packet) : 0;
                av_packet_unref(packet);
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) return;
                if (!ours) continue;
            }
        }
        for (;;) {
            const int got = avcodec_receive_frame(decoder, frame);
            if (got == AVERROR(EAGAIN) && draining) return; // a drained decoder owes nothing more
            if (got == AVERROR(EAGAIN)) break;
            if (got < 0) return; // AVERROR_EOF after draining, or a decoder that cannot go on
            more = TakeFrame(frames);
            av_frame_unref(frame);
            if (!more) return;
        }
    }
}

} // namespace

// ---- CreateFromQTMovie --------------------------------------------------------------------------------------------

bool CreateFromQTMovie(Texture& texture, TextureManager& cache, const uint8_t* bytes, size_t size, bool halfSize)
{
    if (!bytes || size == 0) return false;
    QuietLibraryLog();
    AnimationFrames frames(cache, halfSize);
    {
        MovieReader reader(bytes, size);
        if (!reader.Open(MaxFramePixels(cache.pixels))) return false;
        reader.ReadFrames(frames);
        for (size_t i = 0; i < reader.FramesRead(); ++i)
            frames.SetMilliseconds(i, reader.FrameMilliseconds(i));
    }
    return frames.Install(texture, 0);
}
