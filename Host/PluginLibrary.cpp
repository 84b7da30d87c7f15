// Loading and unloading the module.
#include "PluginLibrary.h"

#include <dlfcn.h>

#include <cstring>

namespace kubhost
{

std::string PluginLibrary::ModuleInBundle(const std::string& bundle)
{
    std::string path = bundle;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "Contents/MacOS/KubPlugin.so";
}

bool PluginLibrary::Load(const std::string& path, std::string& error)
{
    Unload();
    // The module stays mapped after dlclose, as some browsers keep plug-ins: the system libraries it pulls in
    // (codecs and their graphics libraries) keep what their constructors allocate, and would otherwise be unmapped
    // with those allocations still live.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load " + path + ": " + (why ? why : "unknown error");
        return false;
    }
    auto initialize = reinterpret_cast<NP_InitializeFuncPtr>(dlsym(handle, "NP_Initialize"));
    auto entryPoints = reinterpret_cast<NP_GetEntryPointsFuncPtr>(dlsym(handle, "NP_GetEntryPoints"));
    shutdown = reinterpret_cast<NP_ShutdownFuncPtr>(dlsym(handle, "NP_Shutdown"));
    if (!initialize || !entryPoints || !shutdown) {
        error = path + " lacks NP_Initialize, NP_GetEntryPoints or NP_Shutdown";
        shutdown = nullptr;
        Unload();
        return false;
    }
    if (initialize(BrowserFunctionTable()) != NPERR_NO_ERROR) {
        error = "NP_Initialize failed";
        shutdown = nullptr;
        Unload();
        return false;
    }
    std::memset(&funcs, 0, sizeof funcs);
    funcs.size = sizeof funcs;
    if (entryPoints(&funcs) != NPERR_NO_ERROR || !funcs.newp || !funcs.destroy || !funcs.setwindow) {
        error = "NP_GetEntryPoints failed";
        Unload();
        return false;
    }
    return true;
}

void PluginLibrary::Unload()
{
    if (!handle) return;
    if (shutdown) shutdown();
    shutdown = nullptr;
    std::memset(&funcs, 0, sizeof funcs);
    dlclose(handle);
    handle = nullptr;
}

} // namespace kubhost
