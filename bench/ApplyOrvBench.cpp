// Applying a local document against appending its file alone: a scene file of 5,000 small models, appended
// straight, and read through a local document that loads it and then places every model, puts them in pairs of
// groups, and gives one part of each a sequence. The document's share should stay within a tenth of the append.
#include "KubWriter.h"
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace kubwriter;

constexpr int kObjects = 5000;

struct Site {
    ScratchDir dir;
    std::string file;
    std::string document;

    Site()
    {
        file = dir.Write("furn_set.kub", GridScene(kObjects, 20, 2).File());
        document = "//ORV file v1.02\nnofile=1\nnoobj=" + std::to_string(kObjects) +
                   "\nnoatr=" + std::to_string(kObjects) + "\nfilename=\"furn_set.kub\"\n";
        for (int o = 0; o < kObjects; ++o) {
            document += "\tobjid=" + std::to_string(o) + "\n\t\tgroup=" + std::to_string(o / 2) + "\n\t\tpos=" +
                        std::to_string(o % 400) + ".250,0.000,-" + std::to_string(o % 300) + ".500\n\t\trot=0.000," +
                        std::to_string(o % 360) + ".000,0.000\n";
            document += "\t\tatrname=\"M0\"\n\t\t\tsequence=" + std::to_string(o % 50) + "\n";
        }
    }
};

const Site& TheSite()
{
    static const Site site;
    return site;
}

void BM_AppendTheFileAlone(benchmark::State& state)
{
    const Site& site = TheSite();
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_unique<TestPlayer>();
        player->scene.files.emplace_back();
        player->scene.files[0].fileName = site.file;
        state.ResumeTiming();
        benchmark::DoNotOptimize(player->AppendKub(site.file.c_str()));
        state.PauseTiming();
        player.reset();
        state.ResumeTiming();
    }
}

void BM_ApplyTheLocalDocument(benchmark::State& state)
{
    const Site& site = TheSite();
    std::vector<char> text(site.document.begin(), site.document.end());
    text.push_back('\0');
    std::vector<char> copy;
    size_t models = 0, groups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_unique<TestPlayer>();
        const std::string base = "file://" + site.dir.path();
        player->SetDocumentBase(base.c_str());
        player->load.baseDirectory = site.dir.path();
        player->load.localLoad = 1;
        player->docs.orvversion = 2;
        copy = text; // the reader cuts its text
        state.ResumeTiming();
        benchmark::DoNotOptimize(player->ParseSceneInfo(copy.data()));
        state.PauseTiming();
        models = player->objects.countModel;
        groups = player->records.groups.size();
        player.reset();
        state.ResumeTiming();
    }
    state.counters["models"] = static_cast<double>(models);
    state.counters["groups"] = static_cast<double>(groups);
    if (models != kObjects) state.SkipWithError("the document's file was not loaded");
    if (groups != kObjects / 2) state.SkipWithError("the groups were not applied");
}

} // namespace

BENCHMARK(BM_AppendTheFileAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyTheLocalDocument)->Unit(benchmark::kMillisecond);
