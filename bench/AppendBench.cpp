// Appending a scene file against reading it alone: the same writer-made files through CKub::Load and through
// CQenPlyr::AppendKub, which reads the file and then builds the objects. Files of growing triangle counts (one
// model) and of growing object counts (small models). The build's share is the append's time less the load's.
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

// A sheet of columns x rows squares is 2 x columns x rows triangles.
const SceneFile kFiles[] = {
    {"10k triangles", [] { return SheetScene(100, 50); }},   {"100k triangles", [] { return SheetScene(250, 200); }},
    {"1M triangles", [] { return SheetScene(1000, 500); }},  {"100 objects", [] { return GridScene(100, 20, 2); }},
    {"1000 objects", [] { return GridScene(1000, 20, 2); }}, {"5000 objects", [] { return GridScene(5000, 20, 2); }},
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
