// Reading an Orv document into the record tables against splitting the same bytes into lines with memchr: a
// document of 5,000 objects of 8 parts (about 1 MB). The reader should take at most 4 times the split; making the
// records themselves is measured apart, as the floor no reader of these records goes below.
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

std::string FurnitureDocument()
{
    constexpr int kObjects = 5000, kParts = 8;
    std::string text = "//ORV file v1.00\nnofile=1\nnoobj=" + std::to_string(kObjects) +
                       "\nnoatr=" + std::to_string(kObjects * kParts) + "\nfilename=\"furn_set.kub\"\n";
    for (int o = 0; o < kObjects; ++o) {
        text += "\tobjid=" + std::to_string(o) + "\n\t\tpos=" + std::to_string(o % 400) + ".250,0.000,-" +
                std::to_string(o % 300) + ".500\n";
        for (int a = 0; a < kParts; ++a)
            text += "\t\tatrname=\"p" + std::to_string(a) + "\"\n\t\t\ttrn=" + std::to_string(a * 10) + "\n";
    }
    return text;
}

const std::string& Document()
{
    static const std::string text = FurnitureDocument();
    return text;
}

void BM_ReadOrvDocument(benchmark::State& state)
{
    TestPlayer player;
    player.SetDocumentBase("http://page.example/");
    player.load.localLoad = 0;
    const std::string& text = Document();
    std::vector<char> copy(text.size() + 1);
    for (auto _ : state) {
        state.PauseTiming(); // the reader cuts its text: each pass gets a fresh copy
        std::memcpy(copy.data(), text.c_str(), text.size() + 1);
        player.scene.files.clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(player.ParseSceneInfo(copy.data()));
    }
    if (player.records.atrParams.size() != 40000) state.SkipWithError("the document was not read whole");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_SplitLinesWithMemchr(benchmark::State& state)
{
    const std::string& text = Document();
    std::vector<std::pair<const char*, size_t>> lines;
    lines.reserve(100000);
    for (auto _ : state) {
        lines.clear();
        const char* at = text.data();
        const char* const end = at + text.size();
        while (at < end) {
            const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            const char* lineEnd = lf ? lf : end;
            lines.emplace_back(at, static_cast<size_t>(lineEnd - at));
            at = lineEnd + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The floor under the reader: emptying and making the document's 5,000 object and 40,000 attribute records alone
// (an attribute record holds eleven texts), with no text read.
void BM_MakeTheRecordsAlone(benchmark::State& state)
{
    std::vector<OBJDATA> objects;
    std::vector<ATRDATA> parts;
    for (auto _ : state) {
        objects.clear();
        parts.clear();
        for (int i = 0; i < 5000; ++i)
            objects.emplace_back();
        for (int i = 0; i < 40000; ++i)
            parts.emplace_back();
        benchmark::DoNotOptimize(parts.data());
    }
}

BENCHMARK(BM_ReadOrvDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitLinesWithMemchr)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeTheRecordsAlone)->Unit(benchmark::kMicrosecond);

} // namespace
