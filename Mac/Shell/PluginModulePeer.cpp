// The plug-in's side of the scriptable peer: loading the peer module, the two variables an older browser asks for,
// the instance's reference at destruction, and the browser's allocator the peer's texts come from.

#include "PluginModulePeer.h"

#include "BrowserFuncs.h"
#include "Bundle.h"
#include "PluginObject.h"
#include "ScriptPeerNames.h"
#include "SystemLog.h"

namespace
{

void* g_ScriptPeer = nullptr;

// ---- Loading ----

// The module file name from the folder of this module's own executable; null when it is missing or will not load.
void* LoadLibrary(const char* name)
{
    const std::string folder = ModuleFolder(reinterpret_cast<const void*>(&LoadBundleFiles));
    return folder.empty() ? nullptr : LoadModule(folder, name);
}

void FreeLibrary(void* module)
{
    UnloadModule(module);
}

// ---- Exports, looked up at each use ----

template <typename Function> Function Export(const char* name)
{
    return reinterpret_cast<Function>(ModuleFunction(g_ScriptPeer, name));
}

// The debugger message of a failed look-up or peer.
NPError Failed(const char* message)
{
    SystemLog(message);
    return NPERR_GENERIC_ERROR;
}

} // namespace

void LoadBundleFiles()
{
    if (!g_ScriptPeer) g_ScriptPeer = LoadLibrary(kScriptPeerModuleName);
}

void UnloadBundleFiles()
{
    FreeLibrary(g_ScriptPeer);
    g_ScriptPeer = nullptr;
}

bool ScriptPeerLoaded()
{
    return g_ScriptPeer != nullptr;
}

NPError GetScriptableIID(PluginObject& record, void* value)
{
    if (record.madeByNPRuntime) return NPERR_NO_ERROR;
    if (!g_ScriptPeer) return NPERR_GENERIC_ERROR;
    auto sizeofIID = Export<int (*)()>("MOZ_SizeofnsIID");
    if (!sizeofIID) return Failed("Couldn't get SizeofnsIID.");
    auto setIID = Export<void (*)(void**, void*)>("MOZ_SetnsIID");
    if (!setIID) return Failed("Couldn't get SetnsIID.");
    const int size = sizeofIID();
    if (size != 16) return NPERR_GENERIC_ERROR; // the identifier's block must hold what SetnsIID copies
    void* block = NPN_MemAlloc(static_cast<uint32_t>(size));
    if (!block) return NPERR_GENERIC_ERROR;
    setIID(static_cast<void**>(value), block);
    return NPERR_NO_ERROR;
}

NPError GetScriptableInstance(PluginObject& record, void* value)
{
    if (record.madeByNPRuntime) return NPERR_NO_ERROR;
    if (!g_ScriptPeer) return NPERR_GENERIC_ERROR;
    auto addRef = Export<void (*)(void*)>("MOZ_AddRef");
    if (!addRef) return Failed("Couldn't get MOZ_AddRef.");
    if (!record.peer) {
        auto getPeer = Export<void* (*)(void*, void*)>("MOZ_GetScriptablePeer");
        if (!getPeer) return Failed("Couldn't get MOZ_GetScriptablePeer.");
        record.peer = getPeer(value, record.player);
        if (!record.peer) return Failed("Couldn't create ScriptablePeer.");
        addRef(record.peer); // the instance's own reference
    }
    // Looked up before the browser's reference is added, so a failure leaves no reference that nobody owns.
    auto setSupports = Export<void (*)(void**, void*)>("MOZ_SetnsISupport");
    if (!setSupports) return Failed("Couldn't get MOZ_SetnsISupport.");
    addRef(record.peer);
    setSupports(static_cast<void**>(value), record.peer);
    return NPERR_NO_ERROR;
}

void ReleasePeer(PluginObject& record)
{
    if (!g_ScriptPeer) return;
    if (auto release = Export<void (*)(void*)>("MOZ_Release"))
        release(record.peer);
    else
        SystemLog("GetProcAddress failed.");
    record.peer = nullptr;
}

extern "C" void* KubBrowserMemAlloc(uint32_t size)
{
    return NPN_MemAlloc(size);
}
