// SetFurnInfo composing a merge text from 1 MB of page texts (a document of 768 KB with room, fixture and furniture
// blocks, and 256 KB of furniture blocks) against a plain memchr split of the same texts into lines. The ratio of
// the two is what reading the keys, dropping blocks and writing the merge text add.
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace
{

std::string Blocks(size_t bytes, bool withRoom)
{
    std::string text = withRoom ? "//ORV file v1.02\nviewmode=1\nnofile=0\nnoobj=0\nnoatr=0\n"
                                  "filename=\"\"\n\tmadori=1\n\tpoints=\"0,0,400,0,400,300,0,300\"\n"
                                : "";
    for (int n = 0; text.size() < bytes; ++n) {
        const char* prefix = n % 5 == 0 ? "wnd_" : "furn_";
        text += "filename=\"" + std::string(prefix) + std::to_string(n) + ".kub\"\n\torvid=" + std::to_string(n) +
                "\n\tobjid=0\n\tpos=120.5,0,-33.25\n\trot=0,90,0\n\tscale=1,1,1\n\tatrname=seat\n\ttex=oak.jpg\n";
    }
    return text;
}

const std::string kDocument = Blocks(768 * 1024, true);
const std::string kFurniture = Blocks(256 * 1024, false);

void BM_SetFurnInfo(benchmark::State& state)
{
    TestPlayer p;
    for (auto _ : state) {
        p.SetFurnInfo(kDocument.c_str(), kFurniture.c_str());
        benchmark::DoNotOptimize(p.load.pendingMergeText.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDocument.size() + kFurniture.size()));
}
BENCHMARK(BM_SetFurnInfo)->Unit(benchmark::kMicrosecond);

void Split(const std::string& text, std::vector<std::string_view>& lines)
{
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        const char* stop = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        if (!stop) stop = end;
        lines.emplace_back(at, size_t(stop - at));
        at = stop + 1;
    }
}

void BM_MemchrLineSplit(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::string_view> document, furniture;
        Split(kDocument, document);
        Split(kFurniture, furniture);
        benchmark::DoNotOptimize(document.data());
        benchmark::DoNotOptimize(furniture.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDocument.size() + kFurniture.size()));
}
BENCHMARK(BM_MemchrLineSplit)->Unit(benchmark::kMicrosecond);

} // namespace
