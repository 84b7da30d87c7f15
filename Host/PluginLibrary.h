// The plug-in module loaded the way a browser loads it: dlopen, NP_Initialize with the browser's function table,
// NP_GetEntryPoints for the module's own table; NP_Shutdown and dlclose when it goes.
#pragma once

#include "KubNPAPI.h"

#include <string>

namespace kubhost
{

class PluginLibrary
{
public:
    PluginLibrary() = default;
    ~PluginLibrary() { Unload(); }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // False with a message when the file does not load, lacks an entry point or refuses to start.
    bool Load(const std::string& path, std::string& error);
    // NP_Shutdown and dlclose; nothing when not loaded. Every page of the module must be gone.
    void Unload();
    bool Loaded() const { return handle != nullptr; }
    const NPPluginFuncs& Funcs() const { return funcs; }

    // The plug-in bundle's module path: bundle/Contents/MacOS/KubPlugin.so.
    static std::string ModuleInBundle(const std::string& bundle);

private:
    void* handle = nullptr;
    NP_ShutdownFuncPtr shutdown = nullptr;
    NPPluginFuncs funcs{};
};

// The browser's function table that every page shares (its functions find their page through the instance).
NPNetscapeFuncs* BrowserFunctionTable();

} // namespace kubhost
