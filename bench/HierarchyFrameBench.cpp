// A frame of the player over 10,000 one-quad models hanging in one chain, each the child of the one before, against
// the same models side by side without parents; and a 3,000-deep chain. Every model has the identity as its own
// matrix, so both scenes draw the same pixels and differ only in their hierarchy. Goal: the chain at most 2 x flat.
#include "FrameScene.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

void BuildScene(FrameRig& rig, int64_t objects, bool chained)
{
    rig.player.objects.ReAllocate(uint32_t(objects + 1));
    rig.AddEyeLight();
    for (int64_t i = 0; i < objects; ++i) {
        const float x = float(i % 100) * 0.2f - 10, y = float(i / 100 % 100) * 0.2f - 10;
        kubModel* model = rig.AddModel({{x, y, x + 0.15f, y + 0.15f, 30, 0.8f, 0.4f, 0.2f, 1}});
        if (chained && i > 0) {
            model->parentIndex = int32_t(model->objectIndex - 1);
            rig.player.objects.FindByIndex(model->parentIndex)->hasChildren = 1;
        }
    }
    rig.SortRoom(size_t(objects));
    rig.player.display.antiAliasing = 0;
    rig.gl->recording = false;
}

// Arguments: objects, chained (1) or flat (0).
void BM_HierarchyFrame(benchmark::State& state)
{
    FrameRig rig(true, kWidth, kHeight);
    BuildScene(rig, state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        rig.player.DrawHwnd(1, 1, 1);
        glFinish();
    }
}
BENCHMARK(BM_HierarchyFrame)
    ->ArgNames({"objects", "chained"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({3000, 0})
    ->Args({3000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
