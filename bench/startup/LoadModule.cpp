// Loads modules as a browser and the player do, in a process of its own, and writes how long the last one took, in
// microseconds, to standard output: one fresh process per load, for StartupBench. A plug-in module is loaded with
// dlopen, NP_Initialize and NP_GetEntryPoints; the media module with dlopen and its table's entry. Modules named
// before the last are loaded first, untimed. The loader links nothing of ours and no GL library, so a load pays for
// every library the module pulls in.
#include "KubNPAPI.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace
{

bool Load(const char* path)
{
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return false;
    }
    using MediaEntry = const void* (*)(uint32_t);
    if (auto media = reinterpret_cast<MediaEntry>(dlsym(module, "KubMediaEntry"))) return media(1) != nullptr;
    auto initialize = reinterpret_cast<NP_InitializeFuncPtr>(dlsym(module, "NP_Initialize"));
    auto entryPoints = reinterpret_cast<NP_GetEntryPointsFuncPtr>(dlsym(module, "NP_GetEntryPoints"));
    static NPNetscapeFuncs browser{};
    browser.size = sizeof browser;
    NPPluginFuncs funcs{};
    funcs.size = sizeof funcs;
    return initialize && entryPoints && initialize(&browser) == NPERR_NO_ERROR &&
           entryPoints(&funcs) == NPERR_NO_ERROR;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    for (int i = 1; i + 1 < argc; ++i)
        if (!Load(argv[i])) return 1;
    const auto start = std::chrono::steady_clock::now();
    if (!Load(argv[argc - 1])) return 1;
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld\n", static_cast<long long>(micros));
    return 0;
}
