// Sound files through FFmpeg, in the media module: the file is read from memory only, demuxed by one of four sound
// formats, and its first audio stream, when its codec is plain PCM or MPEG audio, decoded and converted to the one
// sound form. Sections: the input - conversion - decoding - decodeSound.
#include "SoundReader.h"
#include "MemoryContainer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{

// The demuxers a sound may come through; the check after opening holds even if the list were ignored.
const char kSoundFormats[] = "wav,aiff,au,mp3";
const char* const kSoundFormatNames[] = {"wav", "aiff", "au", "mp3"};

// Surround files are mixed down; more channels than this are not a page's sound.
constexpr int kMaxInputChannels = 8;
// Studio files go to 768 kHz. A higher declared rate is a damaged header, and bringing it down to ours would build a
// resampling filter of gigabytes.
constexpr int kMaxInputRate = 768000;

constexpr int kDecodedSoundRate = KUB_SOUND_RATE;
constexpr int kDecodedSoundChannels = KUB_SOUND_CHANNELS;

// The player's samples, handed over as they are made: the sound is not held twice.
struct DecodedSound {
    const KubSoundSamples* to;
    uint64_t frames = 0;
    uint64_t Frames() const { return frames; }
    void Append(const int16_t* samples, uint64_t count)
    {
        if (count == 0) return;
        to->add(to->context, samples, size_t(count));
        frames += count;
    }
};

// ---- The input ----------------------------------------------------------------------------------------------------

bool IsSoundFormat(const char* name)
{
    for (const char* allowed : kSoundFormatNames)
        if (std::strcmp(name, allowed) == 0) return true;
    return false;
}

// Plain PCM in any of its sample forms (a-law and mu-law among them), or MPEG audio of any layer.
bool IsSoundCodec(AVCodecID id)
{
    return (id >= AV_CODEC_ID_PCM_S16LE && id < AV_CODEC_ID_ADPCM_IMA_QT) || id == AV_CODEC_ID_MP1 ||
           id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3;
}

// A sound file opened from memory with its audio decoder; everything is released with it.
class SoundInput : public MemoryContainer
{
public:
    using MemoryContainer::MemoryContainer;
    ~SoundInput() { avcodec_free_context(&decoder); }

    // Opens the container and the decoder of its audio stream; false when either is not one of ours.
    bool Open();

    AVCodecContext* decoder = nullptr;
    int stream = -1;
};

bool SoundInput::Open()
{
    QuietLibraryLog();
    if (!OpenContainer(kSoundFormats) || !format->iformat || !IsSoundFormat(format->iformat->name)) return false;
    // The first audio stream. Its rate and channels may be known only once it decodes, so the library's choice of
    // the best stream, which wants them, is not asked for.
    for (unsigned i = 0; i < format->nb_streams && stream < 0; ++i)
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) stream = int(i);
    if (stream < 0 || !IsSoundCodec(format->streams[stream]->codecpar->codec_id)) return false;
    const AVCodec* codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    if (!codec) return false;
    decoder = avcodec_alloc_context3(codec);
    return decoder && avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) >= 0 &&
           avcodec_open2(decoder, codec, nullptr) >= 0;
}

// ---- Conversion ---------------------------------------------------------------------------------------------------

// Decoded frames into the fixed form, up to a number of frames. The converter follows the frames' own form, which an
// MPEG stream may change between frames; frames already in the fixed form are copied as they are.
class Converter
{
public:
    Converter(DecodedSound& out, uint64_t maxFrames) : out(out), maxFrames(maxFrames) {}
    ~Converter()
    {
        swr_free(&resampler);
        av_channel_layout_uninit(&inLayout);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // False when the frame's form cannot be converted.
    bool Add(const AVFrame& frame);
    // The samples the resampler still holds.
    void Flush();
    bool Full() const { return out.Frames() >= maxFrames; }

private:
    bool Configure(const AVFrame& frame);
    void Append(const int16_t* samples, uint64_t frames);
    void Drain(const uint8_t* const* in, int inFrames);

    DecodedSound& out;
    uint64_t maxFrames;
    SwrContext* resampler = nullptr;
    bool direct = false;
    int inFormat = -1, inRate = 0;
    AVChannelLayout inLayout{};
    std::vector<int16_t> buffer;
};

bool Converter::Configure(const AVFrame& frame)
{
    if (frame.format == inFormat && frame.sample_rate == inRate &&
        av_channel_layout_compare(&frame.ch_layout, &inLayout) == 0)
        return resampler || direct;
    swr_free(&resampler);
    av_channel_layout_uninit(&inLayout);
    direct = false;
    inFormat = frame.format;
    inRate = frame.sample_rate;
    if (av_channel_layout_copy(&inLayout, &frame.ch_layout) < 0) return false;
    const int channels = inLayout.nb_channels;
    if (channels < 1 || channels > kMaxInputChannels || inRate < 1 || inRate > kMaxInputRate) return false;
    AVChannelLayout layout{};
    if (inLayout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, channels);
    else
        av_channel_layout_copy(&layout, &inLayout);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    direct = frame.format == AV_SAMPLE_FMT_S16 && inRate == kDecodedSoundRate &&
             av_channel_layout_compare(&layout, &stereo) == 0;
    if (!direct) {
        swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, kDecodedSoundRate, &layout,
                            AVSampleFormat(frame.format), inRate, 0, nullptr);
        if (resampler && swr_init(resampler) < 0) swr_free(&resampler);
    }
    av_channel_layout_uninit(&layout);
    return direct || resampler;
}

void Converter::Append(const int16_t* samples, uint64_t frames)
{
    frames = std::min(frames, maxFrames - std::min(maxFrames, out.Frames()));
    out.Append(samples, frames);
}

void Converter::Drain(const uint8_t* const* in, int inFrames)
{
    // No more than the cap leaves room for: a file declaring a tiny rate would otherwise make a huge buffer, and
    // what does not fit stays with the resampler.
    const uint64_t left = maxFrames - std::min(maxFrames, out.Frames());
    const int room = int(std::min<uint64_t>(left, uint64_t(std::max(swr_get_out_samples(resampler, inFrames), 0))));
    if (room <= 0) return;
    buffer.resize(size_t(room) * kDecodedSoundChannels);
    uint8_t* target = reinterpret_cast<uint8_t*>(buffer.data());
    const int made = swr_convert(resampler, &target, room, const_cast<const uint8_t**>(in), inFrames);
    if (made > 0) Append(buffer.data(), uint64_t(made));
}

bool Converter::Add(const AVFrame& frame)
{
    if (frame.nb_samples <= 0) return true;
    if (!Configure(frame)) return false;
    if (direct)
        Append(reinterpret_cast<const int16_t*>(frame.data[0]), uint64_t(frame.nb_samples));
    else
        Drain(frame.extended_data, frame.nb_samples);
    return true;
}

void Converter::Flush()
{
    if (resampler && !Full()) Drain(nullptr, 0);
}

// ---- Decoding -----------------------------------------------------------------------------------------------------

// Every frame the decoder has ready goes to the converter; false when one cannot be converted.
bool Receive(AVCodecContext* decoder, AVFrame* frame, Converter& converter)
{
    while (!converter.Full() && avcodec_receive_frame(decoder, frame) >= 0) {
        const bool added = converter.Add(*frame);
        av_frame_unref(frame);
        if (!added) return false;
    }
    return true;
}

bool Decode(SoundInput& in, Converter& converter)
{
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    if (!packet || !frame) return false;
    while (!converter.Full() && av_read_frame(in.format, packet.get()) >= 0) {
        // A damaged packet is skipped, as a player skips a glitch.
        if (packet->stream_index == in.stream) avcodec_send_packet(in.decoder, packet.get());
        av_packet_unref(packet.get());
        if (!Receive(in.decoder, frame.get(), converter)) return false;
    }
    avcodec_send_packet(in.decoder, nullptr);
    if (!Receive(in.decoder, frame.get(), converter)) return false;
    converter.Flush();
    return true;
}

} // namespace

int DecodeSound(const uint8_t* bytes, size_t size, uint64_t maxFrames, const KubSoundSamples* samples)
{
    if (!bytes || size == 0 || maxFrames == 0 || !samples || !samples->add) return 0;
    try {
        SoundInput in(bytes, size);
        DecodedSound out{samples};
        if (!in.Open()) return 0;
        // The length the container declares, within the cap, saves growing the samples as they come.
        if (in.format->duration > 0 && samples->reserve) {
            const double declared = double(in.format->duration) / AV_TIME_BASE * kDecodedSoundRate + 1;
            samples->reserve(samples->context, declared < double(maxFrames) ? size_t(declared) : size_t(maxFrames));
        }
        Converter converter(out, maxFrames);
        return Decode(in, converter) && out.Frames() > 0 ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0; // a sound too big for the memory left plays nothing
    }
}
