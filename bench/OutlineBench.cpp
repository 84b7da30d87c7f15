// Tessellating one floor outline (triangles, texture coordinates, area) against GLU's tessellator on the same
// outline, at 8 to 256 points: random star-shaped outlines, where most candidate diagonals are stopped by an
// earlier one, and rectilinear combs such as rooms give, full of equal lengths and collinear points. The plain
// search (every crossing test in array order) shows what the pruning saves. Items are outline points.
#include <benchmark/benchmark.h>

#include "OutlineFixture.h"
#include "OutlineTriangulation.h"
#include "TestPlayer.h"

namespace
{

// A clockwise comb of n / 4 teeth, 100 wide and 300 tall, 100 apart, on a spine 100 deep: n points.
PlanPoints Comb(int n)
{
    const int teeth = n / 4;
    PlanPoints plan = {{0, 0}};
    for (int k = 0; k < teeth; ++k) {
        const float left = 200.0f * k;
        plan.emplace_back(left, 400);
        plan.emplace_back(left + 100, 400);
        if (k + 1 < teeth) {
            plan.emplace_back(left + 100, 100);
            plan.emplace_back(left + 200, 100);
        }
    }
    plan.emplace_back(200.0f * teeth - 100, 0);
    return plan;
}

PlanPoints Outline(int shape, int n)
{
    return shape == 0 ? StarOutline(n, 17) : Comb(n);
}

void BM_TesselateLoop(benchmark::State& state)
{
    TestPlayer player;
    OutlineFixture f(Outline(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    const int n = f.EdgeCount();
    for (auto _ : state) {
        bool done = player.TesselateLoop(&f.model, &f.Part(), n, f.points.data(), n, f.segments.data(), 1);
        benchmark::DoNotOptimize(done);
        if (!done) state.SkipWithError("outline not triangulated");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_PlainSearch(benchmark::State& state)
{
    OutlineFixture f(Outline(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    OutlineTriangulator plain(OutlineTriangulator::Search::Plain);
    const int n = f.EdgeCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(plain.Triangulate(f.points.data(), n, f.segments.data(), 1));
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_GluTessellator(benchmark::State& state)
{
    const PlanPoints plan = Outline(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    GluTriangles glu;
    for (auto _ : state)
        benchmark::DoNotOptimize(glu.Run(plan).data());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(plan.size()));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"comb", "points"});
    for (int shape : {0, 1})
        for (int n : {8, 32, 64, 128, 256})
            b->Args({shape, n});
}

BENCHMARK(BM_TesselateLoop)->Apply(Sizes);
BENCHMARK(BM_PlainSearch)->Apply(Sizes);
BENCHMARK(BM_GluTessellator)->Apply(Sizes);

} // namespace
