// Path clean-up on long paths from a page or a scene file: the time must grow linearly with the path.
#include "WinShims.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// Half a deep chain of elements, then element-and-climb pairs: every climb lands on a long text already written.
std::string DeepPathWithClimbs(std::size_t size)
{
    std::string path;
    path.reserve(size + 8);
    while (path.size() < size / 2)
        path += "dir/";
    while (path.size() < size)
        path += "x/../";
    return path;
}

// A deep chain climbed all the way back, in backslash form.
std::string DeepPathClimbedBack(std::size_t size)
{
    std::string path;
    path.reserve(size + 8);
    std::size_t depth = 0;
    for (; path.size() + depth * 3 < size; ++depth)
        path += "d\\";
    for (std::size_t i = 0; i < depth; ++i)
        path += "..\\";
    return path + "file.kub";
}

template <std::string (*Make)(std::size_t)> void BM_ToMacPath(benchmark::State& state)
{
    const std::string input = Make(static_cast<std::size_t>(state.range(0)));
    std::string path;
    path.reserve(input.size());
    for (auto _ : state) {
        path.assign(input); // no allocation inside the timed loop: the clean-up itself allocates nothing
        ToMacPath(path);
        benchmark::DoNotOptimize(path);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK_TEMPLATE(BM_ToMacPath, DeepPathWithClimbs)->RangeMultiplier(2)->Range(16 << 10, 256 << 10)->Complexity();
BENCHMARK_TEMPLATE(BM_ToMacPath, DeepPathClimbedBack)->RangeMultiplier(2)->Range(16 << 10, 256 << 10)->Complexity();

} // namespace
