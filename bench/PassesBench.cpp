// The cost of the stencil shadows and of one planar mirror, each as a ratio to the same frame without it, over one
// generated scene: a floor, a grid of boxes casting shadows under one light, and a mirror wall behind them. Goals:
// shadows at most 2.5 x, a mirror at most 2 x. Each iteration draws the frame with and without the pass in turn,
// so a busy machine slows both alike; "ratio" is with / without.
#include "ShadowPassScene.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

constexpr int32_t kWidth = 640, kHeight = 480;

class PassScene
{
public:
    // side x side boxes on the floor; shadowmode 0 hard, 1 soft.
    PassScene(int32_t side, bool multisampled) : context(kWidth, kHeight, multisampled)
    {
        ThreeDLibGL& gl = context.gl();
        player = std::make_unique<PassPlayer>(gl);
        player->objects.Allocate(uint32_t(side * side + 8));
        AddFloor(*player, 0, -400, 400, -400, 400, {200, 200, 200})->attributes[0].semitransparent = 1;
        for (int32_t j = 0; j < side; ++j)
            for (int32_t i = 0; i < side; ++i) {
                const float x = -200.0f + 400.0f * float(i) / float(side),
                            z = -100.0f + 300.0f * float(j) / float(side);
                kubModel* box = AddBox(*player, {x, 10, z}, {x + 12, 30, z + 12}, {60, 60, 200});
                box->attributes[0].outlineEdges = 1;
            }
        std::vector<uint32_t> faces;
        AddQuadFaces(faces, 0, 1, 2, 3);
        mirror =
            &AddMesh(*player, {{-300, 0, 260}, {-300, 200, 260}, {300, 200, 260}, {300, 0, 260}}, faces, {0, 0, 250})
                 ->attributes[0];
        mirror->reflectionType = 3;
        mirror->reflection = 0.7f;
        AddLight(*player, {0.3f, -1, 0.2f}, true, 0.5f);
        LookFrom(*player, {0, 150, -300}, 25);
    }

    void Frame()
    {
        ThreeDLib& gl = context.gl();
        gl.setCurrent(0);
        gl.clear(1);
        player->SetLights();
        player->DrawAll(0);
        gl.resolve();
        glFinish();
    }

    OffscreenGL context;
    std::unique_ptr<PassPlayer> player; // dies before the context, while it is current
    kubAttribute* mirror = nullptr;
};

// Draws the frame with the pass (on) and without it (off) in turn; ratio = time with / time without.
template <class Set> void WithOverWithout(benchmark::State& state, Set set)
{
    using Clock = std::chrono::steady_clock;
    PassScene scene(int32_t(state.range(0)), state.range(1) != 0);
    double with = 0, without = 0;
    for (bool on : {true, false}) { // buffers and volumes made before timing
        set(scene, on);
        scene.Frame();
    }
    for (auto _ : state) {
        set(scene, true);
        const auto t0 = Clock::now();
        scene.Frame();
        const auto t1 = Clock::now();
        set(scene, false);
        scene.Frame();
        const auto t2 = Clock::now();
        with += std::chrono::duration<double>(t1 - t0).count();
        without += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["ratio"] = without > 0 ? with / without : 0;
    state.counters["boxes"] = double(state.range(0) * state.range(0));
}

void HardShadowsOverNone(benchmark::State& state)
{
    WithOverWithout(state, [](PassScene& s, bool on) { s.player->display.shadowmode = on ? 0 : 2; });
}

void SoftShadowsOverNone(benchmark::State& state)
{
    WithOverWithout(state, [](PassScene& s, bool on) { s.player->display.shadowmode = on ? 1 : 2; });
}

void MirrorOverPlainWall(benchmark::State& state)
{
    WithOverWithout(state, [](PassScene& s, bool on) {
        s.player->display.shadowmode = 2;
        s.mirror->mirror = on ? 1 : 0;
    });
}

void FadedMirrorOverPlainWall(benchmark::State& state)
{
    WithOverWithout(state, [](PassScene& s, bool on) {
        s.player->display.shadowmode = 2;
        s.player->display.mirrormode = 1;
        s.mirror->mirror = on ? 1 : 0;
    });
}

// Arguments: boxes per side, multisampled frame buffers (1) or the window directly (0).
void Sizes(benchmark::internal::Benchmark* b)
{
    for (int64_t side : {4, 16})
        for (int64_t multisampled : {0, 1})
            b->Args({side, multisampled});
    b->Unit(benchmark::kMillisecond)->UseManualTime();
}

} // namespace

BENCHMARK(HardShadowsOverNone)->Apply(Sizes);
BENCHMARK(SoftShadowsOverNone)->Apply(Sizes);
BENCHMARK(MirrorOverPlainWall)->Apply(Sizes);
BENCHMARK(FadedMirrorOverPlainWall)->Apply(Sizes);
