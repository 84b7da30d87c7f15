// The download buffer against its floor, and the cost of an idle tick.
// - Assembling a 50 MB stream delivered in 8 KB blocks, with and without the expected length, against one memcpy of
//   the same bytes into fresh memory (aim: within 3x).
// - One tick of a loaded local scene with nothing to do (aim: at most 0.1 ms).
#include "BrowserStreams.h"
#include "KubWriter.h"
#include "NetscapeHelperObject.h"
#include "QenPlyr.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr std::size_t kStream = 50u << 20;
constexpr std::size_t kBlock = 8u << 10;

// A browser that takes every request and shows the element.
class QuietBrowser : public IBrowserStreams
{
public:
    int32_t GetURLNotify(void*, const char*, const char*, void*) override { return 0; }
    int32_t PostURLNotify(void*, const char*, const char*, uint32_t, const char*, bool, void*) override { return 0; }
    bool GetElementVisibility(void*, std::string& value) override
    {
        value = "visible";
        return true;
    }
};

class BenchPlayer : public CQenPlyr
{
public:
    void SetCursorImage(int) override {}
    void SetCapture() override {}
    void ReleaseCapture() override {}
    void EnableControl(int) override {}
    void Configure() override {}
    int Alert(int) override { return 1; }
    int Alert(const char*, const char*) override { return 1; }
    int Confirm(int) override { return 1; }
    int Confirm(const char*, const char*) override { return 1; }
    void* ShowTip(tagRECT, std::string) override { return nullptr; }
    void HideTip(void*) override {}
    std::string CameraGetTip(int) override { return std::string(); }
    std::string ControllerGetTip(int) override { return std::string(); }
    void FullScreenMode(int, int, int) override {}
};

const std::vector<uint8_t>& StreamBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(kStream);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
        return b;
    }();
    return bytes;
}

void BM_AssembleDownload(benchmark::State& state)
{
    const bool lengthKnown = state.range(0) != 0;
    const std::vector<uint8_t>& bytes = StreamBytes();
    QuietBrowser browser;
    int instance = 0;
    CNetscapeHelperObject loader;
    loader.instance = &instance;
    loader.browser = &browser;
    for (auto _ : state) {
        loader.StartAsyncDownload("http://example.test/room.kub");
        for (std::size_t at = 0; at < bytes.size(); at += kBlock)
            loader.AppendData(lengthKnown ? bytes.size() : 0, kBlock, bytes.data() + at);
        benchmark::DoNotOptimize(loader.buffer.data());
        loader.ClearData();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kStream));
}
BENCHMARK(BM_AssembleDownload)->Arg(0)->Arg(1)->ArgName("lengthKnown")->Unit(benchmark::kMillisecond);

void BM_MemcpyFloor(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = StreamBytes();
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kStream));
}
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond);

void BM_IdleTick(benchmark::State& state)
{
    kubwriter::TempFolder temp;
    kubwriter::ScratchDir dir;
    dir.Write("room.kub", kubwriter::GridScene(50, 40, 4).File());
    QuietBrowser browser;
    int instance = 0;
    BenchPlayer player;
    player.SetInstance(&instance);
    player.SetBrowser(&browser);
    player.SetDocumentBase(("file://" + dir.path()).c_str());
    player.host.initialized = 1;
    player.Filename("room.kub");
    if (!player.scene.sceneLoaded) state.SkipWithError("the scene did not load");
    player.OnTimer(0, 0, 0); // the load event
    for (auto _ : state)
        player.OnTimer(0, 0, 0);
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

} // namespace
