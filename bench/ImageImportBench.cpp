// Importing a 2048 x 2048 JPEG and PNG into a texture of the cache (decoding, the size rules and the page record)
// against the library decoding the same file alone into a buffer of its own.
#include "ImageImportFiles.h"
#include "TextureManager.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

constexpr int32_t kSide = 2048;

// Smooth gradients with some detail, so both codecs see a photograph-like picture rather than flat colour.
Picture Scene()
{
    Picture p = Filled(kSide, kSide, kWhite);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            p.Set(x, y, Rgba8{uint8_t(x / 8), uint8_t(y / 8), uint8_t((x ^ y) & 0xFF), 255});
    return p;
}

const Bytes& JpegFile()
{
    static const Bytes file = WriteJpeg(Scene(), 90);
    return file;
}

const Bytes& PngFile()
{
    static const Bytes file = WritePng(Scene());
    return file;
}

void Import(benchmark::State& state, const Bytes& file, const char* title)
{
    TextureManager cache; // no upload: the cache keeps the page record, as without a context
    cache.maxTextureSize = 4096;
    for (auto _ : state) {
        Texture* t = cache.Add(title, false);
        t->loaded = false;
        cache.CreateFromBuffer(t, file.data(), file.size(), false);
        if (!t->loaded) state.SkipWithError("not loaded");
        benchmark::ClobberMemory();
    }
}

void BM_ImportJpeg(benchmark::State& state)
{
    Import(state, JpegFile(), "scene.jpg");
}

void BM_TurboJpegAlone(benchmark::State& state)
{
    const Bytes& file = JpegFile();
    tjhandle h = tjInitDecompress();
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        if (tjDecompress2(h, file.data(), file.size(), pixels.data(), kSide, 0, kSide, TJPF_RGBA, 0) != 0)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(h);
}

void BM_ImportPng(benchmark::State& state)
{
    Import(state, PngFile(), "scene.png");
}

void BM_LibpngAlone(benchmark::State& state)
{
    const Bytes& file = PngFile();
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) state.SkipWithError("header");
        image.format = PNG_FORMAT_RGBA;
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) state.SkipWithError("decode");
        benchmark::DoNotOptimize(pixels.data());
    }
}

} // namespace

BENCHMARK(BM_ImportJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurboJpegAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngAlone)->Unit(benchmark::kMillisecond);
