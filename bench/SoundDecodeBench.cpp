// Decoding 10 s of a sound file (WAV and MP3, stereo at 44100 Hz) through the player's decoder (reading, format
// checks, conversion to the output's form) against FFmpeg decoding the same file alone, with no conversion.
#include "KubWriter.h"
#include "Mp3File.h"
#include "SoundDecode.h"
#include "SoundFiles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <string>

namespace
{

const kubwriter::ScratchDir& Folder()
{
    static const kubwriter::ScratchDir folder;
    return folder;
}

const std::vector<int16_t>& TenSeconds()
{
    static const std::vector<int16_t> samples = soundfiles::Tone(10 * 44100, 2, 44100);
    return samples;
}

const std::string& WavFile()
{
    static const std::string path = Folder().Write("ten.wav", soundfiles::Wav(TenSeconds(), 2, 44100));
    return path;
}

const std::string& Mp3File()
{
    static const std::string path = Folder().Write("ten.mp3", soundfiles::Mp3(TenSeconds()));
    return path;
}

// FFmpeg alone: the file opened by name, its audio stream decoded frame by frame; answers the frames decoded.
int64_t BareDecode(const std::string& path)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return -1;
    int stream = -1;
    for (unsigned i = 0; i < format->nb_streams && stream < 0; ++i)
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) stream = int(i);
    const AVCodec* codec = stream >= 0 ? avcodec_find_decoder(format->streams[stream]->codecpar->codec_id) : nullptr;
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    int64_t frames = -1;
    if (decoder && avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) >= 0 &&
        avcodec_open2(decoder, codec, nullptr) >= 0) {
        frames = 0;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        auto receive = [&] {
            while (avcodec_receive_frame(decoder, frame) >= 0) {
                frames += frame->nb_samples;
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream) avcodec_send_packet(decoder, packet);
            av_packet_unref(packet);
            receive();
        }
        avcodec_send_packet(decoder, nullptr);
        receive();
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return frames;
}

void Ours(benchmark::State& state, const std::string& path)
{
    DecodedSound sound;
    for (auto _ : state) {
        if (!DecodeSoundFile(path.c_str(), SoundDecodeLimits(), sound)) state.SkipWithError("did not decode");
        benchmark::DoNotOptimize(sound.samples.data());
    }
    state.counters["frames"] = double(sound.Frames());
}

void Bare(benchmark::State& state, const std::string& path)
{
    int64_t frames = 0;
    for (auto _ : state) {
        frames = BareDecode(path);
        if (frames <= 0) state.SkipWithError("did not decode");
    }
    state.counters["frames"] = double(frames);
}

void BM_SoundDecodeWav(benchmark::State& state) { Ours(state, WavFile()); }
void BM_FFmpegAloneWav(benchmark::State& state) { Bare(state, WavFile()); }
void BM_SoundDecodeMp3(benchmark::State& state) { Ours(state, Mp3File()); }
void BM_FFmpegAloneMp3(benchmark::State& state) { Bare(state, Mp3File()); }

BENCHMARK(BM_SoundDecodeWav)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFmpegAloneWav)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundDecodeMp3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFmpegAloneMp3)->Unit(benchmark::kMillisecond);

} // namespace
