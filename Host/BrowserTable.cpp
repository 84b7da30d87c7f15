// The browser's function table: plain C entries that find their page through the instance's browser data and hand
// the scripting runtime's calls to the runtime.
#include "HostPage.h"
#include "HostRuntime.h"
#include "PluginLibrary.h"

#include <cstring>

namespace kubhost
{

namespace
{

HostPage* PageOf(NPP instance)
{
    return instance ? static_cast<HostPage*>(instance->ndata) : nullptr;
}

// Queues a GET with notification off, so the module hears nothing back once it is answered. A null
// url comes back from RequestUrl as NPERR_INVALID_URL.
NPError GetUrl(NPP instance, const char* url, const char* target)
{
    HostPage* page = PageOf(instance);
    return page ? page->RequestUrl(url, target, false, nullptr, "GET", nullptr, 0)
                : NPError(NPERR_INVALID_INSTANCE_ERROR);
}

NPError GetUrlNotify(NPP instance, const char* url, const char* target, void* notifyData)
{
    HostPage* page = PageOf(instance);
    // The same as GetUrl but with notify set, so HostPage::Notify hands notifyData back through
    // the module's urlnotify once the request is answered on a later pump.
    return page ? page->RequestUrl(url, target, true, notifyData, "GET", nullptr, 0)
                : NPError(NPERR_INVALID_INSTANCE_ERROR);
}

NPError PostUrl(NPP instance, const char* url, const char* target, uint32_t length, const char* buffer, NPBool file)
{
    HostPage* page = PageOf(instance);
    // The page is checked before the file flag, so a dead instance reports an invalid instance
    // even for a file post.
    if (!page) return NPERR_INVALID_INSTANCE_ERROR;
    // Posting a local file would hand the page's server whatever file the module names: not offered.
    if (file) return NPERR_INVALID_PARAM;
    // RequestUrl copies buffer into the request only when both buffer and length are set; a zero
    // length posts an empty body.
    return page->RequestUrl(url, target, false, nullptr, "POST", buffer, length);
}

NPError PostUrlNotify(NPP instance, const char* url, const char* target, uint32_t length, const char* buffer,
                      NPBool file, void* notifyData)
{
    HostPage* page = PageOf(instance);
    if (!page) return NPERR_INVALID_INSTANCE_ERROR;
    if (file) return NPERR_INVALID_PARAM;
    return page->RequestUrl(url, target, true, notifyData, "POST", buffer, length);
}

const char* UserAgent(NPP instance)
{
    HostPage* page = PageOf(instance);
    // With no page behind the instance, the fallback is the same string HostPage::UserAgent
    // returns, so the module sees one agent either way.
    return page ? page->UserAgent() : "Mozilla/5.0 (X11; Linux x86_64) KubHost/1.0";
}

NPError GetValue(NPP instance, NPNVariable variable, void* value)
{
    HostPage* page = PageOf(instance);
    // value is checked before the page because every answering case of HostPage::GetValue writes
    // through it.
    if (!value) return NPERR_INVALID_PARAM;
    return page ? page->GetValue(variable, value) : NPError(NPERR_INVALID_INSTANCE_ERROR);
}

NPError SetValue(NPP instance, NPPVariable variable, void* value)
{
    HostPage* page = PageOf(instance);
    // value is not checked for null, since HostPage::SetValue reads the pointer's value itself as
    // the model number and never dereferences it.
    return page ? page->SetValue(variable, value) : NPError(NPERR_INVALID_INSTANCE_ERROR);
}

// The layer is composited from what the module last flushed; nothing to mark.
void InvalidateRect(NPP, NPRect*) {}
// For the same reason, a forced redraw has nothing to do.
void ForceRedraw(NPP) {}

// A page without script evaluation: the module is not expected to ask.
bool Evaluate(NPP, NPObject*, NPString*, NPVariant* result)
{
    // The result is zeroed so the module never reads stale bytes from it after the false return.
    if (result) std::memset(result, 0, sizeof *result);
    return false;
}

// Exceptions set by the module are dropped.
void SetException(NPObject*, const NPUTF8*) {}

NPNetscapeFuncs MakeTable()
{
    NPNetscapeFuncs t;
    // Zeroing first leaves every entry not assigned below null, which tells the module that the
    // entry is not offered.
    std::memset(&t, 0, sizeof t);
    t.size = sizeof t;
    t.version = NPVERS_KUB_BROWSER;
    t.geturl = GetUrl;
    t.posturl = PostUrl;
    t.uagent = UserAgent;
    // Memory from memalloc is handed back through runtime::MemFree in HostPage::Destroy, so saved
    // data pairs with this allocator.
    t.memalloc = runtime::MemAlloc;
    t.memfree = runtime::MemFree;
    t.geturlnotify = GetUrlNotify;
    t.posturlnotify = PostUrlNotify;
    t.getvalue = GetValue;
    t.setvalue = SetValue;
    t.invalidaterect = InvalidateRect;
    t.forceredraw = ForceRedraw;
    t.getstringidentifier = runtime::GetStringIdentifier;
    t.getstringidentifiers = runtime::GetStringIdentifiers;
    t.getintidentifier = runtime::GetIntIdentifier;
    t.identifierisstring = runtime::IdentifierIsString;
    t.utf8fromidentifier = runtime::UTF8FromIdentifier;
    t.intfromidentifier = runtime::IntFromIdentifier;
    t.createobject = runtime::CreateObject;
    t.retainobject = runtime::RetainObject;
    t.releaseobject = runtime::ReleaseObject;
    t.invoke = runtime::Invoke;
    t.invokeDefault = runtime::InvokeDefault;
    // Evaluate is the local stub, not a runtime call, so script text from the module is never run.
    t.evaluate = Evaluate;
    t.getproperty = runtime::GetProperty;
    t.setproperty = runtime::SetProperty;
    t.removeproperty = runtime::RemoveProperty;
    t.hasproperty = runtime::HasProperty;
    t.hasmethod = runtime::HasMethod;
    t.releasevariantvalue = runtime::ReleaseVariantValue;
    t.setexception = SetException;
    t.enumerate = runtime::Enumerate;
    t.construct = runtime::Construct;
    return t;
}

} // namespace

NPNetscapeFuncs* BrowserFunctionTable()
{
    // The table is built once, on the first call, and every page shares it. HostPage::Embed
    // patches createobject on this very object around NPP_New, so that change is seen by any
    // caller during that window.
    static NPNetscapeFuncs table = MakeTable();
    return &table;
}

} // namespace kubhost
