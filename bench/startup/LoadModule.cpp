// Loads a plug-in module as a browser does (dlopen, NP_Initialize, NP_GetEntryPoints) in a process of its own, and
// writes how long that took, in microseconds, to standard output: one fresh process per load, for StartupBench. It
// links nothing of ours and no GL library, so a module's load pays for every library it pulls in.
#include "KubNPAPI.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const auto start = std::chrono::steady_clock::now();
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto initialize = reinterpret_cast<NP_InitializeFuncPtr>(dlsym(module, "NP_Initialize"));
    auto entryPoints = reinterpret_cast<NP_GetEntryPointsFuncPtr>(dlsym(module, "NP_GetEntryPoints"));
    static NPNetscapeFuncs browser{};
    browser.size = sizeof browser;
    NPPluginFuncs funcs{};
    funcs.size = sizeof funcs;
    if (!initialize || !entryPoints || initialize(&browser) != NPERR_NO_ERROR || entryPoints(&funcs) != NPERR_NO_ERROR)
        return 1;
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld\n", static_cast<long long>(micros));
    return 0;
}
