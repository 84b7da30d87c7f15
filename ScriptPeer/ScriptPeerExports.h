// What the peer module exports, all with C linkage, for KubPlugin to look up by name (it links nothing of the peer)
// and for the tests. Peers are handed out as untyped pointers.
//
//   MOZ_GetScriptablePeer(unused, player)  binds the plug-in's exported scripting functions by name and answers a
//                                          new peer holding the player handle, count 0; null when the plug-in module
//                                          is not loaded beside this one or memory runs out
//   MOZ_SizeofnsIID()                      16, an interface identifier's size
//   MOZ_SetnsIID(out, buffer)              copies nsINPMacKub's identifier into the 16-byte buffer, stores the
//                                          buffer's address through out
//   MOZ_AddRef(peer)                       one reference more; nothing for null
//   MOZ_Release(peer)                      detaches the peer from its player, then drops one reference; nothing
//                                          for null
//   MOZ_SetnsISupport(out, peer)           stores the peer through out as the browser's nsISupports
//
// While any peer lives the module keeps the plug-in module loaded (the bound functions point into it) and is kept
// loaded itself, so a peer the browser still holds after the plug-in shut down stays safe to call and to release.
#pragma once

#include "ScriptPeerNames.h"

extern "C" {
typedef void* (*MOZ_GetScriptablePeerFunc)(void* unused, void* player);
typedef int (*MOZ_SizeofnsIIDFunc)();
typedef void (*MOZ_SetnsIIDFunc)(void** out, void* buffer);
typedef void (*MOZ_AddRefFunc)(void* peer);
typedef void (*MOZ_ReleaseFunc)(void* peer);
typedef void (*MOZ_SetnsISupportFunc)(void** out, void* peer);
}
