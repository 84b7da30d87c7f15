// Painting a banner's text into its bitmap, as every frame does while a download runs or the frame rate shows:
// the status box with the file's name and progress bar, and the frame-rate box. Goal: at most 0.2 ms each.
#include "NetscapeHelperObject.h"
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_StatusBoxWithName(benchmark::State& state)
{
    TestPlayer player;
    player.host.initialized = 1;
    player.display.renderinghint = 0x20;
    player.downloader->url = "http://example.com/rooms/living_room_2.kub";
    player.downloader->state = CNetscapeHelperObject::kReceiving;
    player.downloader->percentage = 37;
    if (!player.PrepareImpose()) state.SkipWithError("no status bitmap");
    for (auto _ : state) {
        player.DrawStatus();
        benchmark::DoNotOptimize(player.overlay.statusPixels[11 * 800 + 40]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StatusBoxWithName)->Unit(benchmark::kMicrosecond);

void BM_FrameRateBox(benchmark::State& state)
{
    TestPlayer player;
    player.host.initialized = 1;
    player.draw.frameTime = 17;
    if (!player.PrepareImpose()) state.SkipWithError("no status bitmap");
    for (auto _ : state) {
        player.DrawFPS();
        benchmark::DoNotOptimize(player.overlay.statusPixels[11 * 800 + 40]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameRateBox)->Unit(benchmark::kMicrosecond);

} // namespace
