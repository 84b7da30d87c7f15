// The module's three entry points and its process-wide state: the browser's function table, kept from
// NP_Initialize to NP_Shutdown, and the plug-in function table handed to the browser.

#include "BrowserFuncs.h"
#include "PluginModule.h"
#include "PluginModulePeer.h"

namespace
{

NPNetscapeFuncs* browser = nullptr;

} // namespace

NPNetscapeFuncs* GetBrowserFuncs()
{
    return browser;
}

void SetBrowserFuncs(NPNetscapeFuncs* funcs)
{
    browser = funcs;
}

// The scriptable peer module is loaded from beside this one; the application kit's autorelease pool has no
// counterpart on this machine.
extern "C" NPError NP_Initialize(NPNetscapeFuncs* browserFuncs)
{
    browser = browserFuncs;
    LoadBundleFiles();
    return NPERR_NO_ERROR;
}

extern "C" NPError NP_GetEntryPoints(NPPluginFuncs* pluginFuncs)
{
    if (!pluginFuncs) return NPERR_INVALID_FUNCTABLE_ERROR;
    pluginFuncs->size = sizeof(NPPluginFuncs);
    pluginFuncs->version = NP_KUB_PLUGIN_TABLE_VERSION;
    pluginFuncs->newp = NPP_New;
    pluginFuncs->destroy = NPP_Destroy;
    pluginFuncs->setwindow = NPP_SetWindow;
    pluginFuncs->newstream = NPP_NewStream;
    pluginFuncs->destroystream = NPP_DestroyStream;
    pluginFuncs->asfile = NPP_StreamAsFile;
    pluginFuncs->writeready = NPP_WriteReady;
    pluginFuncs->write = NPP_Write;
    pluginFuncs->print = NPP_Print;
    pluginFuncs->event = NPP_HandleEvent;
    pluginFuncs->urlnotify = NPP_URLNotify;
    pluginFuncs->getvalue = NPP_GetValue;
    pluginFuncs->setvalue = NPP_SetValue;
    return NPERR_NO_ERROR;
}

// Instances outlive nothing: the browser destroys them all before it unloads the module. The table is forgotten so
// a late call answers failure instead of reaching a browser that has gone.
extern "C" NPError NP_Shutdown(void)
{
    UnloadBundleFiles();
    browser = nullptr;
    return NPERR_NO_ERROR;
}
