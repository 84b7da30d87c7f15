// Off-screen images of a generated scene of 200 objects.
//
// A capture of 3200 x 3360 in 640 x 480 tiles against drawing the same 35 tiles without reading them back: the
// ratio is what read-back and assembly add.
//
// The panorama against six plain renders: six square faces of 1024 x 1024 pixels (a cube around the camera) see
// the whole sphere; the panorama is 1024 columns by 512 rows, each half-column one strip of 256 rows, so it draws
// 2048 frames one pixel wide. The ratio is what drawing the surroundings column by column costs against faces.
#include "FrameScene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr int kObjects = 200;

void BuildScene(FrameRig& rig)
{
    rig.player.objects.ReAllocate(kObjects + 1);
    rig.AddEyeLight();
    for (int i = 0; i < kObjects; ++i) {
        const float x = float(i % 20) * 2 - 20, y = float(i / 20) * 2 - 10, z = 30 + float(i % 7);
        rig.AddModel({{x, y, x + 1.5f, y + 1.5f, z, 0.8f, 0.4f, 0.2f, 1}});
    }
    rig.player.display.antiAliasing = 0;
    rig.gl->recording = false;
}

void BM_TiledCapture(benchmark::State& state)
{
    FrameRig rig(true, 640, 480);
    BuildScene(rig);
    std::vector<uint8_t> pixels(size_t(3200) * 3360 * 4);
    for (auto _ : state) {
        rig.player.RenderToMemory(3200, 3360, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_TiledCapture)->Unit(benchmark::kMillisecond);

// The same 35 tiles drawn through the same frame entry, nothing read back.
void BM_TilesWithoutReadBack(benchmark::State& state)
{
    FrameRig rig(true, 640, 480);
    BuildScene(rig);
    for (auto _ : state) {
        for (int y = 0; y < 3360; y += 480)
            for (int x = 0; x < 3200; x += 640) {
                rig.gl->setViewport(0, 0, 640, 480);
                rig.player.DrawHwnd(1, 0, 1);
                glFinish();
            }
    }
}
BENCHMARK(BM_TilesWithoutReadBack)->Unit(benchmark::kMillisecond);

void BM_Panorama(benchmark::State& state)
{
    FrameRig rig(true, 640, 480);
    BuildScene(rig);
    std::vector<uint8_t> pixels(size_t(1024) * 512 * 4);
    for (auto _ : state) {
        rig.player.RenderOmniDirectionalImage(1024, 512, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_Panorama)->Unit(benchmark::kMillisecond);

void BM_SixFaces(benchmark::State& state)
{
    FrameRig rig(true, 1024, 1024);
    BuildScene(rig);
    for (auto _ : state)
        for (int face = 0; face < 6; ++face) {
            rig.player.DrawHwnd(1, 0, 1);
            glFinish();
        }
}
BENCHMARK(BM_SixFaces)->Unit(benchmark::kMillisecond);

} // namespace
