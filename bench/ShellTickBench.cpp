// The shell's share of a tick: the whole tick as the host drives it (the timer, the tick event through the
// dispatch, the player's tick with a full frame, a mouse-moved event, the host reading the composited layer image)
// against the player's own part of it (its tick with the same full frame, and idle work) in the same run.
// Shell share = 1 - PlayerFrame / ShellTick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "Clock.h"
#include "CocoaBridge.h"
#include "Cursor.h"
#include "Layer.h"
#include "PlyrCtrl.h"

namespace
{

struct Page {
    Page()
    {
        char folder[] = "/tmp/kubbenchXXXXXX";
        if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
        SetCurrentRunLoopClock(&clock);
        record.window = CocCreateLayer();
        record.legacyModel = 0;
        NPWindow browser{};
        browser.width = 640;
        browser.height = 480;
        browser.clipRect = NPRect{0, 0, 480, 640};
        player = std::make_unique<CPlyrCtrl>(0, 0);
        player->UpdateWindow(&record, &browser);
        player->InitCtrl(&record);
        player->Initialize(&record, true);
        player->UpdateSizeDependentResource(&record);
        clock.Advance(2 * 33000); // the first draw and "oninitialized"
    }
    ~Page()
    {
        player.reset();
        CocReleaseLayer(record.window);
        SetCurrentRunLoopClock(nullptr);
    }
    VirtualRunLoopClock clock;
    PluginWindow record;
    std::unique_ptr<CPlyrCtrl> player;
};

Page& ThePage()
{
    static Page page;
    return page;
}

void ShellTick(benchmark::State& state)
{
    Page& page = ThePage();
    if (!page.player->host.initialized) state.SkipWithError("no offscreen renderer");
    NPCocoaEvent moved{};
    moved.type = NPCocoaEventMouseMoved;
    moved.data.mouse.pluginX = 100;
    moved.data.mouse.pluginY = 100;
    for (auto _ : state) {
        page.player->draw.redrawRequest = 1;
        page.player->HandleCocoaEvent(&moved);
        page.clock.Advance(33000);
        benchmark::DoNotOptimize(FindLayerTree(page.record.window)->Composite().data());
    }
}
BENCHMARK(ShellTick)->Unit(benchmark::kMicrosecond);

void PlayerFrame(benchmark::State& state)
{
    Page& page = ThePage();
    if (!page.player->host.initialized) state.SkipWithError("no offscreen renderer");
    for (auto _ : state) {
        page.player->draw.redrawRequest = 1;
        page.player->OnTimer(0, 0, 0);
        page.player->OnIdle(0, 0, 0);
    }
}
BENCHMARK(PlayerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
