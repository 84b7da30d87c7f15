// Movies through FFmpeg, in the media module: the file is read from memory only, demuxed by one of the movie
// formats, and every frame of its first decodable video stream becomes a page with the frame's own duration.
// Sections: reading from memory - declared sizes - the decoder - readMovie.
#include "MovieReader.h"
#include "MemoryContainer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{

// ---- Reading from memory ------------------------------------------------------------------------------------------

// The movie formats a texture may come in. Formats that name other files or URLs (playlists, concatenation, image
// sequences) are not among them, and every nested open is refused as well.
const char kMovieFormats[] = "mov,mp4,avi,matroska,webm,mpeg,mpegts,mpegvideo,m4v,h264,hevc,flv,asf,ogg,dv";

// One movie file opened from memory by the movie formats alone.
class MovieInput : public MemoryContainer
{
public:
    using MemoryContainer::MemoryContainer;
    bool Open() { return OpenContainer(kMovieFormats); }
};

// ---- Declared sizes -----------------------------------------------------------------------------------------------

// FFmpeg's decoders size their tables by the first picture header they read before they apply max_pixels, so a few
// bytes declaring a huge picture would cost its full size. Every size the video streams declare, in the container
// and in the headers of the bitstream as each codec's parser reads them, is checked before any decoder starts.

bool Above(int64_t width, int64_t height, int64_t maxPixels)
{
    return width > 0 && height > 0 && uint64_t(width) * uint64_t(height) > uint64_t(maxPixels);
}

// The parser of one video stream, with a context of its own that the headers it reads give their sizes to.
class HeaderParser
{
public:
    ~HeaderParser()
    {
        if (parser) av_parser_close(parser);
        avcodec_free_context(&context);
    }

    // False when the codec has no parser.
    bool Open(const AVCodecParameters* stream)
    {
        parser = av_parser_init(stream->codec_id);
        context = avcodec_alloc_context3(nullptr);
        if (!parser || !context || avcodec_parameters_to_context(context, stream) < 0) return false;
        parser->flags |= PARSER_FLAG_COMPLETE_FRAMES; // the demuxer hands over whole frames
        return true;
    }

    // False when the packet's headers declare a picture of more than maxPixels.
    bool Within(const AVPacket& packet, int64_t maxPixels)
    {
        // Sizes already known are kept by some parsers; each packet's headers are read afresh.
        context->width = context->height = context->coded_width = context->coded_height = 0;
        const uint8_t* data = packet.data;
        int left = packet.size;
        while (left > 0) {
            uint8_t* out = nullptr; // the frame, not looked at
            int outSize = 0;
            const int used = av_parser_parse2(parser, context, &out, &outSize, data, left, AV_NOPTS_VALUE,
                                              AV_NOPTS_VALUE, 0);
            if (used <= 0) break;
            data += used;
            left -= used;
        }
        return !Above(context->width, context->height, maxPixels) &&
               !Above(context->coded_width, context->coded_height, maxPixels) &&
               !Above(parser->width, parser->height, maxPixels) &&
               !Above(parser->coded_width, parser->coded_height, maxPixels);
    }

private:
    AVCodecParserContext* parser = nullptr;
    AVCodecContext* context = nullptr;
};

// False when a video stream of the movie declares a picture of more than maxPixels, or the file cannot be opened.
bool DeclaredSizesWithin(const uint8_t* bytes, size_t size, int64_t maxPixels)
{
    MovieInput in(bytes, size);
    if (!in.Open()) return false;
    std::vector<std::unique_ptr<HeaderParser>> parsers(in.format->nb_streams);
    for (unsigned i = 0; i < in.format->nb_streams; ++i) {
        const AVCodecParameters* stream = in.format->streams[i]->codecpar;
        if (stream->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        if (Above(stream->width, stream->height, maxPixels)) return false;
        parsers[i].reset(new (std::nothrow) HeaderParser);
        if (parsers[i] && !parsers[i]->Open(stream)) parsers[i].reset();
    }
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    if (!packet) return false;
    while (av_read_frame(in.format, packet.get()) >= 0) {
        const size_t i = size_t(packet->stream_index);
        const bool within = i >= parsers.size() || !parsers[i] || parsers[i]->Within(*packet, maxPixels);
        av_packet_unref(packet.get());
        if (!within) return false;
    }
    return true;
}

// ---- The decoder --------------------------------------------------------------------------------------------------

// swscale writes whole vectors, so its rows are padded and aligned, with slack after the last one.
size_t ScaledStride(int width)
{
    return (size_t(width) * 4 + 63) & ~size_t(63);
}

// What converting a frame holds: its picture, converted and scaled to the page in one step.
uint64_t WorkingBytes(int pageWidth, int pageHeight)
{
    return ScaledStride(pageWidth) * size_t(pageHeight) + 64;
}

// One open movie and its video decoder; every FFmpeg object is released with it.
class MovieReader
{
public:
    MovieReader(const uint8_t* bytes, size_t size) : in(bytes, size), format(in.format) {}
    ~MovieReader()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
    }
    MovieReader(const MovieReader&) = delete;
    MovieReader& operator=(const MovieReader&) = delete;

    bool Open(int64_t maxPixels);
    // Decodes frames into the collection until the movie ends, an error stops it or the collection is full.
    void ReadFrames(const KubMovieFrames& frames);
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
    // Takes the page size from the stream's declared frame size and holds its conversion from the budget; false when
    // that size is missing, above maxPixels or past the budget.
    bool DeclaredSizeFits(const KubMovieFrames& frames, int64_t maxPixels);
    // False once no further frame should be read.
    bool TakeFrame(const KubMovieFrames& frames);

    MovieInput in;
    AVFormatContext*& format; // the input's, once open
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    int64_t maxFramePixels = 0; // no frame above it is decoded
    int declaredWidth = 0, declaredHeight = 0; // every frame has this size
    int pageWidth = 0, pageHeight = 0;         // what each frame is scaled to
    std::vector<uint8_t> scaled;
    std::vector<FrameTiming> timing;
};

bool MovieReader::Open(int64_t maxPixels)
{
    maxFramePixels = maxPixels;
    return in.Open() && FindStreams(maxPixels) && OpenDecoder(maxPixels);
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
    const AVCodecParameters* declared = format->streams[stream]->codecpar;
    if (!decoder || avcodec_parameters_to_context(decoder, declared) < 0) return false;
    declaredWidth = declared->width;
    declaredHeight = declared->height;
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

bool MovieReader::DeclaredSizeFits(const KubMovieFrames& frames, int64_t maxPixels)
{
    const int w = declaredWidth, h = declaredHeight;
    if (w <= 0 || h <= 0 || Above(w, h, maxPixels)) return false;
    frames.pageSize(frames.context, w, h, &pageWidth, &pageHeight);
    if (pageWidth <= 0 || pageHeight <= 0) return false;
    return frames.work(frames.context, WorkingBytes(pageWidth, pageHeight)) != 0;
}

bool MovieReader::TakeFrame(const KubMovieFrames& frames)
{
    const int w = frame->width, h = frame->height;
    // A frame of another size would escape what was checked from the declared one.
    if (w != declaredWidth || h != declaredHeight || !frames.room(frames.context, w, h)) return false;
    // Scaling while converting: no picture of the frame's own size is made.
    scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(frame->format), pageWidth, pageHeight, AV_PIX_FMT_RGBA,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return false;
    const size_t stride = ScaledStride(pageWidth);
    try {
        scaled.resize(stride * size_t(pageHeight) + 64);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t* planes[4] = {scaled.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(stride), 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides) != pageHeight) return false;
    // The timing first: a page the player kept always has its entry.
    try {
        timing.push_back(FrameTiming{frame->best_effort_timestamp, frame->pkt_duration});
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!frames.addPage(frames.context, scaled.data(), stride, w, h)) {
        timing.pop_back();
        return false;
    }
    return true;
}

void MovieReader::ReadFrames(const KubMovieFrames& frames)
{
    // The size the stream declares is checked against the caps and the budget before anything is decoded.
    if (!DeclaredSizeFits(frames, maxFramePixels)) return;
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

// ---- readMovie ----------------------------------------------------------------------------------------------------

int ReadMovie(const uint8_t* bytes, size_t size, int64_t maxFramePixels, const KubMovieFrames* frames)
{
    if (!bytes || size == 0 || !frames || maxFramePixels <= 0) return 0;
    try {
        QuietLibraryLog();
        if (!DeclaredSizesWithin(bytes, size, maxFramePixels)) return 0;
        MovieReader reader(bytes, size);
        if (!reader.Open(maxFramePixels)) return 0;
        reader.ReadFrames(*frames);
        for (size_t i = 0; i < reader.FramesRead(); ++i)
            frames->setMilliseconds(frames->context, i, reader.FrameMilliseconds(i));
        return 1;
    } catch (...) {
        return 0; // nothing leaves the module but its result
    }
}
