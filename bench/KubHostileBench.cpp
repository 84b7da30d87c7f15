// Loading Kub scene files made to be costly: meshes that all cover the same faces (the load should take time linear
// in their number), and a small compressed file claiming tens of millions of animation groups (it should fail about
// as fast as its stream inflates).
#include "Kub.h"
#include "KubWriter.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace
{

using namespace kubwriter;

const ScratchDir& Dir()
{
    static const ScratchDir dir;
    return dir;
}

// n meshes over the same n faces, compressed; written once per n.
const std::string& SharedFacesFile(uint32_t n)
{
    static std::map<uint32_t, std::string> files;
    auto found = files.find(n);
    if (found == files.end())
        found = files
                    .emplace(n, Dir().Write("shared" + std::to_string(n) + ".kub",
                                            Compress(SharedFacesScene(n, n, 4).File())))
                    .first;
    return found->second;
}

void BM_SharedFaces(benchmark::State& state)
{
    const std::string& path = SharedFacesFile(uint32_t(state.range(0)));
    for (auto _ : state) {
        CKub kub;
        if (kub.Load(path.c_str()) != KUB_OK) state.SkipWithError("load failed");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SharedFaces)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(200000)
    ->ArgNames({"meshes"})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ClaimedGroups(benchmark::State& state)
{
    static const std::string path = [] {
        KubScene s = MinimalScene();
        const uint32_t groups = 20000000;
        Bytes body(4 + uint64_t(groups) * 4, 0);
        for (int i = 0; i < 4; ++i)
            body[size_t(i)] = uint8_t(groups >> (8 * i));
        s.extraChunks.push_back({"----ANIM----", body, {}});
        return Dir().Write("groups.kub", Compress(s.File()));
    }();
    for (auto _ : state) {
        CKub kub;
        if (kub.Load(path.c_str()) != KUB_FAILED) state.SkipWithError("load did not fail");
    }
}
BENCHMARK(BM_ClaimedGroups)->Unit(benchmark::kMillisecond);

} // namespace
