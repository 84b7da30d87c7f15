// Appending a scene file against reading it alone: the same writer-made files through CKub::Load and through
// CQenPlyr::AppendKub, which reads the file and then builds the objects. Files of growing triangle counts (one
// model) and of growing object counts (small models). The build's share is the append's time less the load's.
// Files of one-quad models side by side and the same models in one chain, each the child of the one before: goal,
// the chain's append at most 2 x that of the models side by side.
#include "Kub.h"
#include "KubWriter.h"
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace kubwriter;

struct SceneFile {
    const char* name;
    KubScene (*make)();
};

// count one-quad models in rows of 100; chained: each the child of the one before.
KubScene QuadModels(int32_t count, bool chained)
{
    KubScene s = MinimalScene();
    s.objects.clear(), s.vertices.clear(), s.faces.clear(), s.meshes.clear();
    for (int32_t i = 0; i < count; ++i) {
        const float x = float(i % 100) * 0.2f, y = float(i / 100) * 0.2f;
        AddQuadModel(s, "m" + std::to_string(i), chained ? i - 1 : -1, {x, y, 30}, {x + 0.15f, y + 0.15f, 30});
    }
    return s;
}

// A sheet of columns x rows squares is 2 x columns x rows triangles.
const SceneFile kFiles[] = {
    {"10k triangles", [] { return SheetScene(100, 50); }},
    {"100k triangles", [] { return SheetScene(250, 200); }},
    {"1M triangles", [] { return SheetScene(1000, 500); }},
    {"100 objects", [] { return GridScene(100, 20, 2); }},
    {"1000 objects", [] { return GridScene(1000, 20, 2); }},
    {"5000 objects", [] { return GridScene(5000, 20, 2); }},
    {"1000 models side by side", [] { return QuadModels(1000, false); }},
    {"1000 models in a chain", [] { return QuadModels(1000, true); }},
    {"5000 models side by side", [] { return QuadModels(5000, false); }},
    {"5000 models in a chain", [] { return QuadModels(5000, true); }},
    {"20000 models side by side", [] { return QuadModels(20000, false); }},
    {"20000 models in a chain", [] { return QuadModels(20000, true); }},
};

// The files are written once per run, in a private folder.
const std::string& FilePath(size_t i)
{
    static ScratchDir dir;
    static std::vector<std::string> paths(std::size(kFiles));
    if (paths[i].empty()) paths[i] = dir.Write("scene" + std::to_string(i) + ".kub", kFiles[i].make().File());
    return paths[i];
}

void BM_Load(benchmark::State& state)
{
    const std::string& path = FilePath(size_t(state.range(0)));
    for (auto _ : state) {
        CKub kub;
        benchmark::DoNotOptimize(kub.Load(path.c_str()));
    }
    state.SetLabel(kFiles[state.range(0)].name);
}

void BM_Append(benchmark::State& state)
{
    const std::string& path = FilePath(size_t(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_unique<TestPlayer>();
        player->scene.files.emplace_back();
        player->scene.files[0].fileName = "scene.kub";
        player->load.localLoad = 0; // no texture package to look for
        state.ResumeTiming();
        benchmark::DoNotOptimize(player->AppendKub(path.c_str()));
        state.PauseTiming();
        player.reset();
        state.ResumeTiming();
    }
    state.SetLabel(kFiles[state.range(0)].name);
}

void Files(benchmark::internal::Benchmark* b)
{
    for (size_t i = 0; i < std::size(kFiles); ++i)
        b->Arg(int64_t(i));
}

} // namespace

BENCHMARK(BM_Load)->Apply(Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Append)->Apply(Files)->Unit(benchmark::kMillisecond);
