// Instance life cycle: creation with the tag's attributes and the page's location, the first and later windows,
// events, values exchanged with the browser, destruction.
//
// Sections: helpers | NPP_New | NPP_SetWindow | NPP_HandleEvent | NPP_GetValue / NPP_SetValue | NPP_Destroy

#include "BrowserFuncs.h"
#include "BrowserStreamsNP.h"
#include "CocoaBridge.h"
#include "PluginModulePageValues.h"
#include "PathUtil.h"
#include "PluginModule.h"
#include "PluginModulePeer.h"
#include "PluginObject.h"
#include "PlyrCtrl.h"
#include "ScriptObject.h"
#include "WinShims.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

namespace
{

// ---- Helpers ----

PluginObject* RecordOf(NPP instance)
{
    return instance ? static_cast<PluginObject*>(instance->pdata) : nullptr;
}

// The browser process's name holds text, case ignored.
bool ProcessNameContains(const char* text)
{
    return strcasestr(program_invocation_short_name, text) != nullptr;
}

bool BrowserGrants(NPP instance, NPNVariable variable)
{
    NPBool granted = 0;
    return NPN_GetValue(instance, variable, &granted) == NPERR_NO_ERROR && granted;
}

// Core Animation drawing, and Cocoa events only together with it: the player has no drawing path of its own, and
// Cocoa events without the layer would reach a player still in the legacy branches.
void NegotiateModels(NPP instance, PluginObject& record)
{
    if (!BrowserGrants(instance, NPNVsupportsCoreAnimationBool)) return;
    if (NPN_SetValue(instance, NPPVpluginDrawingModel,
                     reinterpret_cast<void*>(intptr_t(NPDrawingModelCoreAnimation))) != NPERR_NO_ERROR)
        return;
    if (!BrowserGrants(instance, NPNVsupportsCocoaBool)) return;
    if (NPN_SetValue(instance, NPPVpluginEventModel, reinterpret_cast<void*>(intptr_t(NPEventModelCocoa))) ==
        NPERR_NO_ERROR)
        record.cocoaEvents = 1;
}

// A scripting browser makes the record through its object factory (the record is then the element's scripting
// object); an older one gets a plain record.
PluginObject* MakeRecord(NPP instance)
{
    NPNetscapeFuncs* b = GetBrowserFuncs();
    if (b && b->version >= NPVERS_HAS_NPRUNTIME_SCRIPTING && BrowserEntry(&NPNetscapeFuncs::createobject))
        return static_cast<PluginObject*>(NPN_CreateObject(instance, getPluginClass()));
    return new (std::nothrow) PluginObject;
}

void DropRecord(PluginObject* record)
{
    if (record->madeByNPRuntime)
        NPN_ReleaseObject(record);
    else
        delete record;
}

void HandAttributes(PluginObject& record, int16_t argc, char* argn[], char* argv[])
{
    if (!argn || !argv) return;
    for (int16_t i = 0; i < argc; ++i) {
        const char* name = argn[i];
        if (!name) continue;
        const char* value = argv[i] ? argv[i] : "";
        record.player->SetProperty(name, value);
        if (strcasecmp(name, "src") == 0)
            record.srcURL = value;
        else if (strcasecmp(name, "filename") == 0)
            record.filenameURL = value;
    }
}

// The page's location ("location.href") gives the document base: its folder.
void BaseFromPageLocation(NPP instance, PluginObject& record)
{
    NPObject* window = nullptr;
    if (NPN_GetValue(instance, NPNVWindowNPObject, &window) != NPERR_NO_ERROR || !window) return;
    std::string href;
    if (ReadStringPath(instance, window, {"location", "href"}, href))
        record.player->SetDocumentBase(GetPathString(href).c_str());
    NPN_ReleaseObject(window);
}

void LoadBracketed(PluginObject& record, const std::string& url)
{
    record.player->startDraw();
    record.player->Filename(url.c_str());
    record.player->endDraw();
}

// Whether an object handed to the browser must be retained first: early WebKit (builds 1 to 419) retained it
// itself.
bool shouldRetainReturnedNPObjects(NPP instance)
{
    const char* agent = NPN_UserAgent(instance);
    if (!agent) return true;
    const char* mark = std::strstr(agent, " AppleWebKit/");
    if (!mark) return true;
    const int build = std::atoi(mark + std::strlen(" AppleWebKit/"));
    return !(build >= 1 && build <= 419);
}

NPError NewInstance(NPP instance, int16_t argc, char* argn[], char* argv[])
{
    if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
    const bool isOpera = ProcessNameContains("Opera");
    const bool isChrome = ProcessNameContains("Chrome");

    PluginObject* record = MakeRecord(instance);
    if (!record) return NPERR_GENERIC_ERROR;
    record->npp = instance;
    NegotiateModels(instance, *record);

    CPlyrCtrl* player = NoThrow<CPlyrCtrl*>(nullptr, [&] { return new CPlyrCtrl(isOpera, isChrome); });
    if (!player) {
        DropRecord(record);
        return NPERR_GENERIC_ERROR;
    }
    record->player = player;
    player->SetInstance(instance);
    player->SetBrowser(&TheBrowserStreams());
    player->SetUrlSink(&TheBrowserStreams());

    const bool taken = NoThrow(false, [&] {
        HandAttributes(*record, argc, argn, argv);
        return true;
    });
    if (!taken) {
        // No instance is made: nothing of it may outlive the failure.
        record->player = nullptr;
        delete player;
        DropRecord(record);
        return NPERR_GENERIC_ERROR;
    }
    if (record->srcURL.empty()) record->loaded = 1;
    record->windowRecord.legacyModel = 1;
    instance->pdata = record;
    // The instance exists from here on; a base that cannot be read is left as it is.
    NoThrow(false, [&] {
        BaseFromPageLocation(instance, *record);
        return true;
    });
    return NPERR_NO_ERROR;
}

// ---- NPP_SetWindow ----

NPError SetWindow(PluginObject& record, NPWindow* window)
{
    char text[64];
    std::snprintf(text, sizeof text, "NPP_SetWindow(%d,%d)", int(window->x), int(window->y));
    OutputDebugString(text);

    CPlyrCtrl& player = *record.player;
    if (!player.UpdateWindow(&record.windowRecord, window)) return NPERR_NO_ERROR;
    if (record.initState != 0) {
        if (player.startDraw()) player.endDraw();
        player.setRedraw();
        return NPERR_NO_ERROR;
    }
    record.initState = 1;
    player.InitCtrl(&record.windowRecord);
    player.Initialize(&record.windowRecord, true);
    record.initState = 2;
    player.UpdateSizeDependentResource(&record.windowRecord);

    if (!record.streamURL.empty() && !record.loaded) {
        record.loaded = 1;
        LoadBracketed(record, record.streamURL);
    } else if (!record.filenameURL.empty()) {
        LoadBracketed(record, record.filenameURL);
    }
    return NPERR_NO_ERROR;
}

// ---- NPP_GetValue ----

NPError GetValue(PluginObject& record, NPPVariable variable, void* value)
{
    switch (variable) {
    case NPPVpluginScriptableNPObject:
        if (record.madeByNPRuntime) {
            if (shouldRetainReturnedNPObjects(record.npp)) NPN_RetainObject(&record);
            *static_cast<NPObject**>(value) = &record;
        }
        return NPERR_NO_ERROR;
    case NPPVpluginCoreAnimationLayer:
        // The layer only goes with Cocoa events: the player draws to it exactly when its events are Cocoa ones.
        if (!record.cocoaEvents) return NPERR_GENERIC_ERROR;
        if (!record.windowRecord.window) {
            record.windowRecord.window = CocCreateLayer();
            if (record.windowRecord.window) record.windowRecord.legacyModel = 0;
        }
        if (!record.windowRecord.window) return NPERR_GENERIC_ERROR;
        *static_cast<void**>(value) = record.windowRecord.window;
        return NPERR_NO_ERROR;
    case NPPVpluginScriptableIID:
        return GetScriptableIID(record, value);
    case NPPVpluginScriptableInstance:
        return GetScriptableInstance(record, value);
    default:
        return NPERR_NO_ERROR;
    }
}

// ---- NPP_Destroy ----

void DestroyInstance(NPP instance, PluginObject* record)
{
    delete record->player;
    record->player = nullptr;
    if (record->windowRecord.legacyModel == 0) {
        CocReleaseLayer(record->windowRecord.window);
        record->windowRecord.window = nullptr;
    }
    instance->pdata = nullptr;
    if (!record->madeByNPRuntime) ReleasePeer(*record);
    // A record the page still references lives on with a null player until the browser deallocates it.
    DropRecord(record);
}

} // namespace

// ---- Instance callbacks ----

NPError NPP_New(NPMIMEType, NPP instance, uint16_t, int16_t argc, char* argn[], char* argv[], NPSavedData*)
{
    return NoThrow<NPError>(NPERR_GENERIC_ERROR, [&] { return NewInstance(instance, argc, argn, argv); });
}

NPError NPP_SetWindow(NPP instance, NPWindow* window)
{
    PluginObject* record = RecordOf(instance);
    if (!record || !window || !record->player) return NPERR_NO_ERROR;
    return NoThrow<NPError>(NPERR_GENERIC_ERROR, [&] { return SetWindow(*record, window); });
}

int16_t NPP_HandleEvent(NPP instance, void* event)
{
    PluginObject* record = RecordOf(instance);
    if (!record || !record->player || !event) return 0;
    return NoThrow<int16_t>(0, [&]() -> int16_t {
        // The record's kind follows the negotiated event model; the player's branches follow legacyModel. Only
        // where both agree is the event read.
        if (record->cocoaEvents && record->windowRecord.legacyModel == 0)
            return record->player->HandleCocoaEvent(static_cast<NPCocoaEvent*>(event));
        if (!record->cocoaEvents && record->windowRecord.legacyModel != 0)
            return record->player->HandleCarbonEvent(static_cast<EventRecord*>(event));
        return 0;
    });
}

NPError NPP_GetValue(NPP instance, NPPVariable variable, void* value)
{
    PluginObject* record = RecordOf(instance);
    if (!record || !value) return NPERR_NO_ERROR;
    return NoThrow<NPError>(NPERR_GENERIC_ERROR, [&] { return GetValue(*record, variable, value); });
}

NPError NPP_SetValue(NPP, NPNVariable, void*)
{
    return NPERR_GENERIC_ERROR;
}

NPError NPP_Destroy(NPP instance, NPSavedData**)
{
    PluginObject* record = RecordOf(instance);
    if (!record) return NPERR_NO_ERROR;
    return NoThrow<NPError>(NPERR_GENERIC_ERROR, [&] {
        DestroyInstance(instance, record);
        return NPERR_NO_ERROR;
    });
}

void NPP_Print(NPP, void*) {}
