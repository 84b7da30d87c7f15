// The downloader's and the event URLs' way into the browser, and the element's visibility for the tick.

#include "BrowserStreamsNP.h"

#include "BrowserFuncs.h"
#include "PluginModulePageValues.h"

int32_t BrowserStreamsNP::GetURLNotify(void* instance, const char* url, const char* target, void* notifyData)
{
    // The downloader wants the browser's own answer: a refused request must fail at once, not wait forever.
    auto f = BrowserEntry(&NPNetscapeFuncs::geturlnotify);
    return f ? f(static_cast<NPP>(instance), url, target, notifyData) : int32_t(NPERR_GENERIC_ERROR);
}

int32_t BrowserStreamsNP::PostURLNotify(void* instance, const char* url, const char* target, uint32_t length,
                                        const char* buffer, bool isFile, void* notifyData)
{
    auto f = BrowserEntry(&NPNetscapeFuncs::posturlnotify);
    return f ? f(static_cast<NPP>(instance), url, target, length, buffer, isFile ? 1 : 0, notifyData)
             : int32_t(NPERR_GENERIC_ERROR);
}

bool BrowserStreamsNP::GetElementVisibility(void* instance, std::string& value)
{
    NPP npp = static_cast<NPP>(instance);
    NPObject* element = nullptr;
    if (NPN_GetValue(npp, NPNVPluginElementNPObject, &element) != NPERR_NO_ERROR || !element) return false;
    const bool found = ReadStringPath(npp, element, {"style", "visibility"}, value);
    NPN_ReleaseObject(element);
    return found;
}

void BrowserStreamsNP::GetURL(void* instance, const char* url, const char* target)
{
    NPN_GetURL(static_cast<NPP>(instance), url, target);
}

BrowserStreamsNP& TheBrowserStreams()
{
    static BrowserStreamsNP streams;
    return streams;
}
