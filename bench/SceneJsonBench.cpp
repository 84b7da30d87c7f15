// The JSON scene description of 20,000 objects (about 6 MB). Reading it into the record tables should take at most
// 1.5 times the library's parse alone of the same text; writing its tree in the system's text form should take no
// longer than the library's own serialiser on the same tree.
#include "KubJson.h"
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

std::string Description()
{
    constexpr int kObjects = 20000;
    std::string objs, atrs;
    for (int o = 0; o < kObjects; ++o) {
        const std::string x = std::to_string(o % 400) + ".250000", z = std::to_string(o % 300) + ".500000";
        if (o) objs += ',';
        objs += "{\"bb\":[";
        for (int k = 0; k < 8; ++k)
            objs += (k ? "," : "") + x + ",-" + z;
        objs += "],\"grp\":" + std::to_string(o % 50) + ",\"meta\":\"item " + std::to_string(o) +
                "\",\"name\":\"chair_" + std::to_string(o) + "\",\"no\":" + std::to_string(o) + ",\"pos\":[" + x +
                ",0,-" + z + "],\"rot\":[0," + std::to_string(o % 360) + ",0],\"scl\":[1.100000,1,1]}";
        if (o) atrs += ',';
        atrs += "{\"dif\":" + std::to_string(o * 97 % 16777216) + ",\"meta\":\"part meta " + std::to_string(o) +
                "\",\"name\":\"seat\",\"objno\":" + std::to_string(o) + ",\"seq\":" + std::to_string(o % 20) +
                ",\"tex\":\"oak_" + std::to_string(o % 40) + ".jpg:floor.zup\",\"trn\":20}";
    }
    return "{\"kubs\":[{\"atrs\":[" + atrs + "],\"filename\":\"furn_set.kub\",\"objs\":[" + objs +
           "],\"yomname\":\"furn_set.zup\"}],\"version\":\"1.02\"}";
}

const std::string& Text()
{
    static const std::string text = Description();
    return text;
}

void BM_UnmapJSON(benchmark::State& state)
{
    TestPlayer player;
    player.SetDocumentBase("http://page.example/");
    player.load.localLoad = 0;
    const std::string& text = Text();
    for (auto _ : state) {
        state.PauseTiming();
        player.scene.files.clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(player.UnmapJSON(text.c_str()));
    }
    if (player.records.objParams.size() != 20000 || player.records.atrParams.size() != 20000)
        state.SkipWithError("the description was not read whole");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_PicojsonParse(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        picojson::value value;
        const std::string error = picojson::parse(value, text);
        benchmark::DoNotOptimize(value);
        if (!error.empty()) state.SkipWithError("no parse");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

const kubjson::Value& Tree()
{
    static const kubjson::Value tree = [] {
        kubjson::Value value;
        kubjson::Parse(Text(), value);
        return value;
    }();
    return tree;
}

void BM_WriteTree(benchmark::State& state)
{
    const kubjson::Value& tree = Tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(kubjson::Write(tree));
}

void BM_PicojsonSerialize(benchmark::State& state)
{
    const kubjson::Value& tree = Tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.serialize());
}

BENCHMARK(BM_UnmapJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PicojsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PicojsonSerialize)->Unit(benchmark::kMillisecond);

} // namespace
