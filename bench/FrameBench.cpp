// A frame of the player over a generated scene of 200 objects, each with opaque and translucent parts, against the
// renderer's bare draw of the same meshes (the same clear, materials, lists, resolve and present). The ratio of the
// two is what the player's passes add.
#include "FrameScene.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int kObjects = 200;
constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

// 200 objects on a 20 x 10 grid, each an opaque back quad and a translucent front quad, sorted translucency on.
void BuildScene(FrameRig& rig)
{
    rig.player.objects.ReAllocate(kObjects + 1);
    rig.AddEyeLight();
    for (int i = 0; i < kObjects; ++i) {
        const float x = float(i % 20) * 2 - 20, y = float(i / 20) * 2 - 10, z = 30 + float(i % 7);
        rig.AddModel({{x, y, x + 1.5f, y + 1.5f, z + 1, 0.8f, 0.4f, 0.2f, 1},
                      {x + 0.5f, y + 0.5f, x + 1.8f, y + 1.8f, z, 0.2f, 0.4f, 0.8f, 0.5f}});
    }
    rig.player.display.renderinghint |= 0x10;
    rig.SortRoom(size_t(kObjects) * 2);
    rig.player.display.antiAliasing = 0;
    rig.gl->recording = false;
}

void BM_PlayerFrame(benchmark::State& state)
{
    FrameRig rig(true, kWidth, kHeight);
    BuildScene(rig);
    for (auto _ : state) {
        rig.player.DrawHwnd(1, 1, 1);
        glFinish();
    }
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMillisecond);

void BM_BareDraw(benchmark::State& state)
{
    FrameRig rig(true, kWidth, kHeight);
    BuildScene(rig);
    ThreeDLibGL& gl = *rig.gl;
    for (auto _ : state) {
        gl.setCurrent(0);
        gl.clear(1);
        rig.player.SetLights();
        // Opaque parts first, then the translucent ones blended, in table order.
        for (int translucent = 0; translucent < 2; ++translucent) {
            gl.blendEnable(uint32_t(translucent));
            for (uint32_t slot = 0; slot < rig.player.objects.Size(); ++slot) {
                auto* model = dynamic_cast<kubModel*>(rig.player.objects.objects[slot].get());
                if (!model) continue;
                gl.setWorld(&model->worldMatrix._11);
                for (uint32_t k = 0; k < model->attributeCount; ++k) {
                    const kubAttribute& part = model->attributes[k];
                    if ((part.colour[3] < 1) != (translucent == 1)) continue;
                    gl.materialDiffuse(part.colour[0], part.colour[1], part.colour[2], part.colour[3]);
                    gl.callList(part.displayList.get(), GL_RENDER, 4, 0);
                }
            }
        }
        gl.blendEnable(0);
        gl.resolve();
        gl.swap();
        glFinish();
    }
}
BENCHMARK(BM_BareDraw)->Unit(benchmark::kMillisecond);

} // namespace
