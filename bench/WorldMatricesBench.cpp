// The transform step of a frame on its own: every object's world matrix for 10,000 objects in one chain against
// 10,000 without parents, and a 3,000-deep chain; held (one pass over the table, parents first) against walked up
// each object's chain. Goal: the held chain at most 2 x the held flat table.
#include "KubMath.h"
#include "ObjectManager.h"
#include "SceneObject.h"
#include "WorldMatrices.h"

#include <benchmark/benchmark.h>

namespace
{

// objects dummies, each turned and moved a little; chained: each the child of the one before.
void Build(kubObjectManager& table, int64_t objects, bool chained)
{
    table.Allocate(uint32_t(objects));
    for (int64_t i = 0; i < objects; ++i) {
        kubObject* o = table.AddDummy(0, int32_t(i));
        o->ComputeTransform(_D3DVECTOR{0.1f, 0, 0}, _D3DVECTOR{0, 0.01f, 0}, 1.0f);
        if (chained) o->parentIndex = int32_t(i) - 1;
    }
}

// Arguments: objects, chained (1) or flat (0).
void BM_HeldWorldMatrices(benchmark::State& state)
{
    kubObjectManager table;
    Build(table, state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        const kubWorldMatricesHeld held(table.worldMatrices, table, nullptr);
        for (const auto& slot : table.objects)
            benchmark::DoNotOptimize(table.worldMatrices.World(slot.get()));
    }
}

void BM_WalkedWorldMatrices(benchmark::State& state)
{
    kubObjectManager table;
    Build(table, state.range(0), state.range(1) != 0);
    for (auto _ : state)
        for (const auto& slot : table.objects)
            benchmark::DoNotOptimize(WalkWorldMatrix(table, *slot, nullptr));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"objects", "chained"});
    for (int64_t objects : {10000, 3000})
        for (int64_t chained : {0, 1})
            b->Args({objects, chained});
    b->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_HeldWorldMatrices)->Apply(Sizes);
BENCHMARK(BM_WalkedWorldMatrices)->Apply(Sizes);
