// Image export: a JPEG of a 1024 x 768 view through the exporter against TurboJPEG called alone with the same
// settings (goal: at most 1.2x), and base64 encoding against a copy of the same bytes (goal: at least 1 GB/s).
#include "Base64.h"
#include "ImageExport.h"
#include "TextureManager.h"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr int32_t kWidth = 1024, kHeight = 768;

// A view with smooth shading and some fine detail, as read back from the frame buffer.
std::vector<uint8_t> View()
{
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    uint32_t state = 1;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            uint8_t* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
            p[0] = uint8_t(x / 4 + (state >> 28));
            p[1] = uint8_t(y / 3);
            p[2] = uint8_t((x + y) / 8 + (state >> 29));
            p[3] = 0;
        }
    return pixels;
}

void JpegExport(benchmark::State& state)
{
    const std::vector<uint8_t> pixels = View();
    std::vector<uint8_t> file;
    for (auto _ : state) {
        EncodeImageFile(ImageFileFormat::Jpeg, pixels.data(), kWidth, kHeight, int32_t(state.range(0)), &file);
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = double(file.size());
}
BENCHMARK(JpegExport)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

// The same work with TurboJPEG alone: quality 100 in full colour resolution, 75 with 4:2:0, rows bottom-up.
void TurboJpegAlone(benchmark::State& state)
{
    const std::vector<uint8_t> pixels = View();
    const bool maximum = state.range(0) == 100;
    tjhandle jpeg = tjInitCompress();
    unsigned long size = 0;
    for (auto _ : state) {
        unsigned char* out = nullptr;
        tjCompress2(jpeg, pixels.data(), kWidth, 0, kHeight, TJPF_RGBX, &out, &size, maximum ? TJSAMP_444 : TJSAMP_420,
                    maximum ? 100 : 75, TJFLAG_BOTTOMUP);
        benchmark::DoNotOptimize(out);
        tjFree(out);
    }
    tjDestroy(jpeg);
    state.counters["bytes"] = double(size);
}
BENCHMARK(TurboJpegAlone)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

// The thumbnail path: the view as JPEG base64 text for the page.
void JpegBase64(benchmark::State& state)
{
    std::vector<uint8_t> pixels = View();
    for (auto _ : state) {
        std::unique_ptr<char[]> text(
            TextureManager::SaveRawBitsToBase64("jpg", pixels.data(), kWidth, kHeight, 100, 0));
        benchmark::DoNotOptimize(text.get());
    }
}
BENCHMARK(JpegBase64)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> Bytes(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(i * 131 + (i >> 7));
    return bytes;
}

void Base64Encode(benchmark::State& state)
{
    const std::vector<uint8_t> input = Bytes(size_t(state.range(0)));
    std::vector<char> text(size_t(EncodedBase64Length(int(input.size()), 0)));
    for (auto _ : state) {
        encodeb64(input.data(), text.data(), int(input.size()), 0);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(Base64Encode)->Arg(1 << 20)->Arg(16 << 20);

void CopyOfTheSameBytes(benchmark::State& state)
{
    const std::vector<uint8_t> input = Bytes(size_t(state.range(0)));
    std::vector<uint8_t> copy(input.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), input.data(), input.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(CopyOfTheSameBytes)->Arg(1 << 20)->Arg(16 << 20);

void Base64Decode(benchmark::State& state)
{
    const std::vector<uint8_t> input = Bytes(size_t(state.range(0)));
    std::vector<char> text(size_t(EncodedBase64Length(int(input.size()), 0)) + 1);
    encodeb64(input.data(), text.data(), int(input.size()), 0);
    text.back() = '\0';
    for (auto _ : state) {
        uint8_t* bytes = nullptr;
        int32_t length = 0;
        TextureManager::GetRawBitsFromBase64(text.data(), &bytes, &length);
        benchmark::DoNotOptimize(bytes);
        delete[] bytes;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(Base64Decode)->Arg(1 << 20);

} // namespace
