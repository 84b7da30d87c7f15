// One-quad models hanging in one chain, each the child of the one before, against the same models side by side
// without parents. Every model has the identity as its own matrix, so both scenes draw and pick the same and differ
// only in their hierarchy. Goal for each row: the chain at most 2 x flat.
// - Frame: a frame of the player over 10,000 and 3,000 models.
// - Tick: a tick of the player with nothing moving whose hover step picks under the pointer, resting on the middle
//   model, over 1,000, 5,000 and 20,000 models.
// The loads of such files are rows of AppendBench.
#include "Cursor.h"
#include "FrameScene.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr float kSide = 0.15f, kDepth = 30;

// The lower left corner of model i's quad: rows of 100, 0.2 apart.
void Place(int64_t i, float& x, float& y)
{
    x = float(i % 100) * 0.2f - 10, y = float(i / 100 % 100) * 0.2f - 10;
}

void BuildScene(FrameRig& rig, int64_t objects, bool chained)
{
    rig.player.objects.ReAllocate(uint32_t(objects + 1));
    rig.AddEyeLight();
    for (int64_t i = 0; i < objects; ++i) {
        float x = 0, y = 0;
        Place(i, x, y);
        kubModel* model = rig.AddModel({{x, y, x + kSide, y + kSide, kDepth, 0.8f, 0.4f, 0.2f, 1}});
        model->boxMin = model->attributes[0].boxMin, model->boxMax = model->attributes[0].boxMax;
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

// Rests the pointer on a model's quad, as the view shows it after a frame: the first from the middle on whose
// quad's centre lies near a whole pixel, since a quad is about a pixel wide.
void PointAtMiddle(CQenPlyr& p, int64_t objects)
{
    _D3DMATRIX projection, toWindow;
    glGetFloatv(GL_PROJECTION_MATRIX, &projection._11);
    int viewport[4];
    p.renderer->getViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
    D3DUtil_SetProjectionMatrix(toWindow, IDENTITYMATRIX, p.camera.viewMatrix, projection, viewport);
    _D3DVECTOR at{0, 0, 0};
    for (int64_t i = objects / 2; i < objects; ++i) {
        float x = 0, y = 0;
        Place(i, x, y);
        TransformCoord(at, {x + kSide / 2, y + kSide / 2, kDepth}, toWindow);
        if (std::fabs(at.x - std::round(at.x)) < 0.2f && std::fabs(at.y - std::round(at.y)) < 0.2f) break;
    }
    SetPointerPosition(std::round(at.x), std::round(at.y));
    int px = 0, py = 0;
    p.GetMouseCoords(px, py);
    p.input.hoverMouseX = px, p.input.hoverMouseY = py;
}

void BM_HierarchyTick(benchmark::State& state)
{
    FrameRig rig(true, kWidth, kHeight);
    BuildScene(rig, state.range(0), state.range(1) != 0);
    TestPlayer& p = rig.player;
    p.DrawHwnd(1, 1, 1);
    PointAtMiddle(p, state.range(0));
    const auto tick = [&p] {
        p.input.hoverCount = 6; // the pointer has rested long enough: this tick's hover step picks
        p.OnTimer(0, 0, 0);
        p.calls.clear();
        return p.edit.pick.hit != 0;
    };
    // The first ticks after a frame finish its drawing; the rows measure the ticks after them.
    for (int i = 0; i < 3; ++i)
        tick();
    bool hit = true;
    for (auto _ : state)
        hit = tick() && hit;
    glFinish();
    if (!hit) state.SkipWithError("the hover pick met nothing");
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"objects", "chained"});
    for (int64_t objects : {1000, 5000, 20000})
        for (int64_t chained : {0, 1})
            b->Args({objects, chained});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_HierarchyTick)->Apply(Sizes);
