// The browser's function table, kept for the module's life by NP_Initialize, and thin wrappers over it for the
// rest of the shell. Every wrapper answers a failure value when no table is set or the browser left the entry
// empty, so code running without a browser (tests, a torn-down module) never calls through null.
#pragma once

#include "KubNPAPI.h"

#include <cstddef>

// The table handed to NP_Initialize; null before it and after NP_Shutdown. Tests install a fake one.
NPNetscapeFuncs* GetBrowserFuncs();
void SetBrowserFuncs(NPNetscapeFuncs* funcs);

// Whether the table is set and holds the entry `member` (a pointer to a member of NPNetscapeFuncs). The table's
// size word bounds what may be read: a smaller, older table has no later entries.
template <typename Entry> inline Entry BrowserEntry(Entry NPNetscapeFuncs::*member)
{
    NPNetscapeFuncs* b = GetBrowserFuncs();
    if (!b) return nullptr;
    const auto offset = reinterpret_cast<const char*>(&(b->*member)) - reinterpret_cast<const char*>(b);
    if (b->size != 0 && static_cast<size_t>(offset) + sizeof(Entry) > b->size) return nullptr;
    return b->*member;
}

// Answers 0 whatever the browser answers; the request's outcome comes back through the page or a notification.
inline NPError NPN_GetURL(NPP instance, const char* url, const char* target)
{
    if (auto f = BrowserEntry(&NPNetscapeFuncs::geturl)) f(instance, url, target);
    return NPERR_NO_ERROR;
}

inline NPError NPN_GetURLNotify(NPP instance, const char* url, const char* target, void* notifyData)
{
    if (auto f = BrowserEntry(&NPNetscapeFuncs::geturlnotify)) f(instance, url, target, notifyData);
    return NPERR_NO_ERROR;
}

inline NPError NPN_PostURL(NPP instance, const char* url, const char* target, uint32_t len, const char* buf,
                           NPBool file)
{
    if (auto f = BrowserEntry(&NPNetscapeFuncs::posturl)) f(instance, url, target, len, buf, file ? 1 : 0);
    return NPERR_NO_ERROR;
}

inline NPError NPN_PostURLNotify(NPP instance, const char* url, const char* target, uint32_t len, const char* buf,
                                 NPBool file, void* notifyData)
{
    if (auto f = BrowserEntry(&NPNetscapeFuncs::posturlnotify))
        f(instance, url, target, len, buf, file ? 1 : 0, notifyData);
    return NPERR_NO_ERROR;
}

// The browser's block, or null.
inline void* NPN_MemAlloc(uint32_t size)
{
    auto f = BrowserEntry(&NPNetscapeFuncs::memalloc);
    return f ? f(size) : nullptr;
}

inline void NPN_MemFree(void* ptr)
{
    if (auto f = BrowserEntry(&NPNetscapeFuncs::memfree)) f(ptr);
}

inline NPError NPN_GetValue(NPP instance, NPNVariable variable, void* value)
{
    auto f = BrowserEntry(&NPNetscapeFuncs::getvalue);
    return f ? f(instance, variable, value) : NPError(NPERR_GENERIC_ERROR);
}

inline NPError NPN_SetValue(NPP instance, NPPVariable variable, void* value)
{
    auto f = BrowserEntry(&NPNetscapeFuncs::setvalue);
    return f ? f(instance, variable, value) : NPError(NPERR_GENERIC_ERROR);
}

// The browser's user agent text (owned by the browser), or null.
inline const char* NPN_UserAgent(NPP instance)
{
    auto f = BrowserEntry(&NPNetscapeFuncs::uagent);
    return f ? f(instance) : nullptr;
}

inline void NPN_InvalidateRect(NPP instance, NPRect* rect)
{
    if (auto f = BrowserEntry(&NPNetscapeFuncs::invalidaterect)) f(instance, rect);
}

inline NPIdentifier NPN_GetStringIdentifier(const NPUTF8* name)
{
    auto f = BrowserEntry(&NPNetscapeFuncs::getstringidentifier);
    return f ? f(name) : nullptr;
}

// Without a browser every identifier is null.
inline void NPN_GetStringIdentifiers(const NPUTF8** names, int32_t nameCount, NPIdentifier* identifiers)
{
    if (auto f = BrowserEntry(&NPNetscapeFuncs::getstringidentifiers)) {
        f(names, nameCount, identifiers);
        return;
    }
    for (int32_t i = 0; i < nameCount; ++i)
        identifiers[i] = nullptr;
}

inline NPObject* NPN_CreateObject(NPP npp, NPClass* aClass)
{
    auto f = BrowserEntry(&NPNetscapeFuncs::createobject);
    return f ? f(npp, aClass) : nullptr;
}

inline NPObject* NPN_RetainObject(NPObject* obj)
{
    auto f = BrowserEntry(&NPNetscapeFuncs::retainobject);
    return f ? f(obj) : obj;
}

inline void NPN_ReleaseObject(NPObject* obj)
{
    if (auto f = BrowserEntry(&NPNetscapeFuncs::releaseobject)) f(obj);
}

inline bool NPN_GetProperty(NPP npp, NPObject* obj, NPIdentifier name, NPVariant* result)
{
    auto f = BrowserEntry(&NPNetscapeFuncs::getproperty);
    return f ? f(npp, obj, name, result) : false;
}

inline void NPN_ReleaseVariantValue(NPVariant* variant)
{
    if (auto f = BrowserEntry(&NPNetscapeFuncs::releasevariantvalue)) f(variant);
}
