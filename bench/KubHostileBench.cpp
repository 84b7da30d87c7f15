// Loading Kub scene files made to be costly: meshes that all cover the same faces (the load should take time linear
// in their number), small compressed files claiming tens of millions of animation groups (they should fail as soon as
// the claim is read), and the costliest files under 1 MB found. Peak memory is the process's resident high-water mark
// during a load.
#include "Kub.h"
#include "KubWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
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

// Peak resident memory of the process since the last ResetPeakMemory, in bytes; 0 where the system does not say.
void ResetPeakMemory()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double PeakMemory()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0;
}

// Loads path once per round, expecting result, and reports the file's size and the highest peak memory of a round.
void LoadRounds(benchmark::State& state, const std::string& path, int32_t result)
{
    double peak = 0;
    for (auto _ : state) {
        ResetPeakMemory();
        {
            CKub kub;
            if (kub.Load(path.c_str()) != result) state.SkipWithError("unexpected result");
        }
        peak = std::max(peak, PeakMemory());
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    state.counters["fileKB"] = double(file.tellg()) / 1000.0;
    state.counters["peakMB"] = peak / 1e6;
}

// An ANIM body of groups groups without elements: four bytes each in the file, a whole group in memory.
RawChunk EmptyGroups(uint32_t groups)
{
    Bytes body(4 + uint64_t(groups) * 4, 0);
    for (int i = 0; i < 4; ++i)
        body[size_t(i)] = uint8_t(groups >> (8 * i));
    return {"----ANIM----", body, {}};
}

// A compressed file (made as small as zlib can) claiming millions x 10^6 groups: more than the budget holds, so the load fails.
void BM_ClaimedGroups(benchmark::State& state)
{
    static std::map<int64_t, std::string> files;
    std::string& path = files[state.range(0)];
    if (path.empty()) {
        KubScene s = MinimalScene();
        s.extraChunks.push_back(EmptyGroups(uint32_t(state.range(0)) * 1000000u));
        path = Dir().Write("groups" + std::to_string(state.range(0)) + ".kub", Compress(s.File(), 1, 9));
    }
    LoadRounds(state, path, KUB_FAILED);
}
BENCHMARK(BM_ClaimedGroups)->Arg(16)->Arg(64)->Arg(120)->ArgNames({"millions"})->Unit(benchmark::kMillisecond);

// The costliest files under 1 MB found: a sound scene with padding up to the inflate cap (a chunk no step reads),
// with as many empty groups as the budget holds, or with both. All of them load.
enum Worst { kPadding, kGroupsWithinBudget, kBoth };

void BM_WorstUnder1MB(benchmark::State& state)
{
    static std::map<int64_t, std::string> files;
    std::string& path = files[state.range(0)];
    if (path.empty()) {
        KubScene s = MinimalScene();
        const uint32_t groups = 9500000; // 532 MB as records, just inside the budget
        if (state.range(0) != kPadding) s.extraChunks.push_back(EmptyGroups(groups));
        const uint64_t used = s.File().size() + 16; // with the padding chunk's header
        const uint64_t padding = kKubMaxInflatedSize + 28 - used; // inflated: the cap exactly
        if (state.range(0) != kGroupsWithinBudget) s.extraChunks.push_back({"----ZZZZ----", Bytes(padding, 0), {}});
        path = Dir().Write("worst" + std::to_string(state.range(0)) + ".kub", Compress(s.File(), 1, 9));
    }
    LoadRounds(state, path, KUB_OK);
}
BENCHMARK(BM_WorstUnder1MB)
    ->Arg(kPadding)
    ->Arg(kGroupsWithinBudget)
    ->Arg(kBoth)
    ->ArgNames({"kind"})
    ->Unit(benchmark::kMillisecond);

} // namespace
