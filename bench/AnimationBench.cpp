// One animation tick (CQenPlyr::CheckAnimation) with 1,000 animated root models, appended from a writer-made file:
// all in one looping group, and each in a looping group of its own.
#include "KubWriter.h"
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

using namespace kubwriter;

constexpr uint32_t kObjects = 1000;

// kObjects small models, each with position and rotation tracks over 100 frames.
KubScene AnimatedScene(bool groupPerObject)
{
    KubScene s = GridScene(kObjects, 8, 1);
    RawKey k0, k1;
    k1.frame = 100;
    k1.value[0] = 50, k1.value[1] = 10, k1.value[2] = 90;
    for (uint32_t i = 0; i < kObjects; ++i) {
        s.objectTracks.push_back({int32_t(i), 0, {k0, k1}, {}});
        s.objectTracks.push_back({int32_t(i), 1, {k0, k1}, {}});
    }
    if (groupPerObject) {
        for (uint32_t i = 0; i < kObjects; ++i)
            s.animGroups.push_back({{i, 0, 100, 1, 0, 0}});
    } else {
        s.animGroups.emplace_back();
        for (uint32_t i = 0; i < kObjects; ++i)
            s.animGroups[0].push_back({i, 0, 100, 1, 0, 0});
    }
    return s;
}

void BM_CheckAnimation(benchmark::State& state)
{
    const bool groupPerObject = state.range(0) != 0;
    ScratchDir dir;
    const std::string path = dir.Write("animated.kub", AnimatedScene(groupPerObject).File());
    TestPlayer player;
    player.scene.files.emplace_back();
    player.scene.files[0].fileName = "animated.kub";
    player.load.localLoad = 0;
    if (player.AppendKub(path.c_str()) != 0) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (size_t g = 0; g < player.scene.animGroups.size(); ++g)
        player.AddAnimationGroup(int32_t(g), 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(player.CheckAnimation());
    state.SetLabel(groupPerObject ? "1000 groups of one model" : "one group of 1000 models");
}

} // namespace

BENCHMARK(BM_CheckAnimation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
