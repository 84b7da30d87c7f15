// A scripting call through the scriptable peer against the same exported function called directly: a cheap getter
// (GetGamma) and a text getter (GetVersion, whose peer text comes from the browser's allocator and goes back to it).
// Both reach the same player of the built bundle, embedded by the browser stand-in as an older browser.
#include "HostPage.h"
#include "HostRun.h"
#include "HostRuntime.h"
#include "PeerCalls.h"
#include "PluginLibrary.h"
#include "PluginObject.h"
#include "nsINPMacKub.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>

namespace
{

struct Embedded {
    kubhost::PluginLibrary library;
    std::unique_ptr<kubhost::HostPage> page;
    kubhost::PagePeer peer;
    void* player = nullptr;
    void (*getGamma)(void*, float*) = nullptr;
    void (*getVersion)(void*, char*) = nullptr;
};

Embedded& Page()
{
    static Embedded* embedded = [] {
        setenv("XDG_CONFIG_HOME", "/tmp", 0);
        auto* e = new Embedded;
        std::string error;
        const std::string module = kubhost::PluginLibrary::ModuleInBundle(KUB_PLUGIN_BUNDLE);
        if (!e->library.Load(module, error)) std::abort();
        kubhost::HostOptions options;
        options.site = KUB_SAMPLE_SITE;
        options.base = "http://kub.test/";
        options.scene = std::string(KUB_SAMPLE_SITE) + "/room.kub";
        options.peer = true;
        kubhost::PageSetup setup;
        if (!kubhost::MakePageSetup(options, setup, error)) std::abort();
        e->page = std::make_unique<kubhost::HostPage>(e->library, setup);
        if (!e->page->Embed(error) || !e->page->WaitFor("onload", 300)) std::abort();
        if (!e->peer.Obtain(e->page->Instance(), e->library.Funcs(), error)) std::abort();
        // The player handle the peer hands on is the plain record's player.
        e->player = static_cast<PluginObject*>(e->page->Instance()->pdata)->player;
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
        e->getGamma = reinterpret_cast<void (*)(void*, float*)>(dlsym(handle, "sfGetGamma"));
        e->getVersion = reinterpret_cast<void (*)(void*, char*)>(dlsym(handle, "sfGetVersion"));
        if (!e->player || !e->getGamma || !e->getVersion) std::abort();
        return e;
    }();
    return *embedded;
}

void BM_GetGammaDirect(benchmark::State& state)
{
    Embedded& e = Page();
    for (auto _ : state) {
        float gamma = 0.0f;
        e.getGamma(e.player, &gamma);
        benchmark::DoNotOptimize(gamma);
    }
}
BENCHMARK(BM_GetGammaDirect);

void BM_GetGammaThroughPeer(benchmark::State& state)
{
    Embedded& e = Page();
    nsINPMacKub* peer = e.peer.Interface();
    for (auto _ : state) {
        float gamma = 0.0f;
        peer->GetGamma(&gamma);
        benchmark::DoNotOptimize(gamma);
    }
}
BENCHMARK(BM_GetGammaThroughPeer);

void BM_GetVersionDirect(benchmark::State& state)
{
    Embedded& e = Page();
    for (auto _ : state) {
        char text[256] = "";
        e.getVersion(e.player, text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GetVersionDirect);

void BM_GetVersionThroughPeer(benchmark::State& state)
{
    Embedded& e = Page();
    nsINPMacKub* peer = e.peer.Interface();
    for (auto _ : state) {
        char* text = nullptr;
        peer->GetVersion(&text);
        benchmark::DoNotOptimize(text);
        kubhost::runtime::MemFree(text);
    }
}
BENCHMARK(BM_GetVersionThroughPeer);

} // namespace
