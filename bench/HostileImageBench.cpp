// Small image and movie files that declare far more pixels than they hold: a 55-byte BMP header of 4096 x 16000 and
// an MPEG-4 stream of 16 x 16 frames declaring 8191 x 7936. Each should be refused within 100 ms and 64 MB. The time
// is the benchmark's; the counters give the peak resident memory of a child process that handles the file once
// (peak_MB) and of one that does nothing (base_MB), both from the kernel's accounting.
#include "ImageImport.h"
#include "ImageImportFiles.h"
#include "MovieImportFiles.h"
#include "TextureManager.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace
{

// The largest resident size, in MB, of a child that runs work once; -1 when it could not be run or failed.
double ChildPeakMegabytes(const std::function<bool()>& work)
{
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(usage.ru_maxrss) / 1024.0;
}

void ReportMemory(benchmark::State& state, const std::function<bool()>& refused)
{
    state.counters["peak_MB"] = ChildPeakMegabytes(refused);
    state.counters["base_MB"] = ChildPeakMegabytes([] { return true; });
}

// The picture decoded with no budget to stop it first, as the player reads its own picture files.
bool BmpRefused(const Bytes& file)
{
    CBitmap* bitmap = DecodeImage(file.data(), file.size(), "a.bmp", true, false, 4096, nullptr, nullptr, nullptr);
    DeleteObject(bitmap);
    return bitmap == nullptr;
}

// The movie read into a texture of a player's cache.
bool MovieRefused(const moviefiles::Bytes& file)
{
    TextureManager cache;
    cache.maxTextureSize = 4096;
    Texture* texture = cache.Add("clip.m4v", false);
    cache.CreateFromBuffer(texture, file.data(), file.size(), false);
    return !texture->loaded;
}

void BM_BmpHeaderDeclaring4096x16000(benchmark::State& state)
{
    const Bytes file = HostileBmpHeader();
    for (auto _ : state)
        if (!BmpRefused(file)) state.SkipWithError("decoded");
    ReportMemory(state, [&file] { return BmpRefused(file); });
}
BENCHMARK(BM_BmpHeaderDeclaring4096x16000)->Unit(benchmark::kMillisecond);

void BM_M4vDeclaring8191x7936(benchmark::State& state)
{
    const moviefiles::Bytes file = moviefiles::HostileM4v();
    if (file.empty()) state.SkipWithError("no MPEG-4 encoder");
    for (auto _ : state)
        if (!MovieRefused(file)) state.SkipWithError("decoded");
    ReportMemory(state, [&file] { return MovieRefused(file); });
}
BENCHMARK(BM_M4vDeclaring8191x7936)->Unit(benchmark::kMillisecond);

} // namespace
