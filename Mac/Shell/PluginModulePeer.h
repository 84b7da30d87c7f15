// The scriptable peer module (ScriptPeer.bundle beside this module in the bundle) as the plug-in reaches it: loaded
// at module load, its six exports looked up by name at every use, unloaded at module shutdown. Only instances with a
// plain record (a browser without the scripting runtime's object factory) are scripted through it.
#pragma once

#include "KubNPAPI.h"

struct PluginObject;

// Loads the peer module from this module's folder; it stays null (and the peer's variables answer failure) when it
// is missing or does not load.
void LoadBundleFiles();
// Unloads what LoadBundleFiles loaded. A peer the browser still holds keeps the peer module mapped itself.
void UnloadBundleFiles();
bool ScriptPeerLoaded();

// NPPVpluginScriptableIID: a 16-byte block from the browser's memory holding nsINPMacKub's identifier, stored in
// value; the block is the browser's. Answers 0, or 1 when there is no peer module, export or memory.
NPError GetScriptableIID(PluginObject& record, void* value);
// NPPVpluginScriptableInstance: the instance's peer (made on the first request, holding the instance's own
// reference) with one more reference for the browser, stored in value. Answers 0, or 1 on a failure.
NPError GetScriptableInstance(PluginObject& record, void* value);
// At destruction, after the player is gone: detaches the peer and drops the instance's reference.
void ReleasePeer(PluginObject& record);

// The browser's allocator for the peer's texts, exported by name: the browser's block or null.
extern "C" void* KubBrowserMemAlloc(uint32_t size);
