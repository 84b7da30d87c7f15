// The peer object's component-interface side (queries, references, class information) and the module's exports.
//
// Sections: the peer | class information | keeping the modules loaded | exports

#include "ScriptPeer.h"
#include "ScriptPeerExports.h"
#include "ScriptPeerTexts.h"

#include "Bundle.h"

#include <new>

// ---- The peer ----

namespace
{
int livePeers = 0;
void PeerMade();
void PeerFreed();
} // namespace

nsScriptablePeer::nsScriptablePeer(nsPluginInstance* instance_) : instance(instance_)
{
    PeerMade();
}

nsScriptablePeer::~nsScriptablePeer()
{
    PeerFreed();
}

void nsScriptablePeer::SetInstance(nsPluginInstance* instance_)
{
    instance = instance_;
}

void nsScriptablePeer::SetPlayer(void* player_)
{
    player = player_;
}

nsresult nsScriptablePeer::QueryInterface(const nsID& iid, void** result)
{
    if (!result) return NS_ERROR_NULL_POINTER;
    void* found = nullptr;
    if (iid.Equals(kIScriptableIID))
        found = static_cast<nsINPMacKub*>(this);
    else if (iid.Equals(kIClassInfoIID))
        found = static_cast<nsIClassInfo*>(this);
    else if (iid.Equals(kISupportsIID))
        found = static_cast<nsINPMacKub*>(this);
    if (!found) return NS_NOINTERFACE;
    *result = found;
    AddRef();
    return NS_OK;
}

uint32_t nsScriptablePeer::AddRef()
{
    return static_cast<uint32_t>(++refCount);
}

uint32_t nsScriptablePeer::Release()
{
    const int32_t count = --refCount;
    if (count == 0) delete this;
    return static_cast<uint32_t>(count);
}

// ---- Class information ----

nsresult nsClassInfoMixin::GetInterfaces(unsigned int*, nsID***)
{
    return NS_ERROR_NOT_IMPLEMENTED;
}

nsresult nsClassInfoMixin::GetHelperForLanguage(unsigned int, nsISupports**)
{
    return NS_ERROR_NOT_IMPLEMENTED;
}

nsresult nsClassInfoMixin::GetContractID(char**)
{
    return NS_ERROR_NOT_IMPLEMENTED;
}

nsresult nsClassInfoMixin::GetClassDescription(char**)
{
    return NS_ERROR_NOT_IMPLEMENTED;
}

nsresult nsClassInfoMixin::GetClassID(nsID**)
{
    return NS_ERROR_NOT_IMPLEMENTED;
}

nsresult nsClassInfoMixin::GetImplementationLanguage(unsigned int* language)
{
    *language = kLanguageCPlusPlus;
    return NS_OK;
}

nsresult nsClassInfoMixin::GetFlags(unsigned int* flags)
{
    *flags = kClassInfoDomObject | kClassInfoPluginObject;
    return NS_OK;
}

nsresult nsClassInfoMixin::GetClassIDNoAlloc(nsID*)
{
    return NS_ERROR_NOT_IMPLEMENTED;
}

// ---- Keeping the modules loaded ----
// The browser may hold a peer past the plug-in's shutdown and unload both modules meanwhile. The bound functions
// point into the plug-in module, so the first peer takes a handle on it and the last one freed gives it back; and
// this module stays mapped for the process once it has made a peer, since its code runs every peer's Release.

namespace
{

void* pluginHold = nullptr;

// The plug-in module beside this one when it is loaded (the browser loaded it, and it loaded us); a handle to give
// back, or null.
void* FindPluginModule()
{
    return LoadedModule(ModuleFolder(reinterpret_cast<const void*>(&FindPluginModule)), kPluginModuleName);
}

void HoldPlugin(void* plugin)
{
    if (!pluginHold)
        pluginHold = plugin;
    else
        UnloadModule(plugin);
}

void PeerMade()
{
    ++livePeers;
}

void PeerFreed()
{
    if (--livePeers > 0) return;
    void* plugin = pluginHold;
    pluginHold = nullptr;
    UnloadModule(plugin);
}

} // namespace

// ---- Exports ----

extern "C" {

__attribute__((visibility("default"))) void* MOZ_GetScriptablePeer(void*, void* player)
{
    void* plugin = FindPluginModule();
    if (!plugin) return nullptr;
    BindFunctions(plugin);
    BindBrowserAllocator(plugin);
    nsScriptablePeer* peer = new (std::nothrow) nsScriptablePeer(nullptr);
    if (!peer) {
        // No peer holds the module: a handle held for earlier peers stays.
        UnloadModule(plugin);
        return nullptr;
    }
    HoldPlugin(plugin);
    PinModule(reinterpret_cast<const void*>(&FindPluginModule));
    peer->SetPlayer(player);
    return peer;
}

__attribute__((visibility("default"))) int MOZ_SizeofnsIID()
{
    return static_cast<int>(sizeof(nsID));
}

__attribute__((visibility("default"))) void MOZ_SetnsIID(void** out, void* buffer)
{
    static const nsID scriptableIID = kIScriptableIID;
    std::memcpy(buffer, &scriptableIID, sizeof scriptableIID);
    *out = buffer;
}

__attribute__((visibility("default"))) void MOZ_AddRef(void* peer)
{
    if (peer) static_cast<nsScriptablePeer*>(static_cast<nsINPMacKub*>(peer))->AddRef();
}

__attribute__((visibility("default"))) void MOZ_Release(void* peer)
{
    if (!peer) return;
    auto* p = static_cast<nsScriptablePeer*>(static_cast<nsINPMacKub*>(peer));
    p->SetPlayer(nullptr);
    p->Release();
}

__attribute__((visibility("default"))) void MOZ_SetnsISupport(void** out, void* peer)
{
    *out = peer;
}

} // extern "C"
