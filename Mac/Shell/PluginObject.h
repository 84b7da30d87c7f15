// The instance record: the browser's instance data and, with a scripting browser, the element's scripting object.
// It begins with the scripting runtime's object header, so a PluginObject* is an NPObject*. The Mac player keeps
// the address of windowRecord for the instance's life, so a record never moves.
#pragma once

#include "KubNPAPI.h"
#include "PluginWindow.h"

#include <cstdint>
#include <string>

class CPlyrCtrl;

struct PluginObject : NPObject {
    PluginObject() : NPObject{nullptr, 0} {}
    PluginObject(const PluginObject&) = delete;
    PluginObject& operator=(const PluginObject&) = delete;

    NPP npp = nullptr;
    // The instance's copy of the browser's window description; `window` is the layer once legacyModel is 0. The
    // player keeps this address.
    PluginWindow windowRecord;
    CPlyrCtrl* player = nullptr; // owned; null before creation and after NPP_Destroy
    std::string streamURL;       // the scene's URL before the first load
    std::string srcURL;          // the "src" attribute
    std::string filenameURL;     // the "filename" attribute
    int32_t initState = 0;       // 0 no window yet, 1 initialising, 2 initialised
    uint8_t loaded = 0;          // first load started (or no "src"): every stream from now on is the downloader's
    uint8_t madeByNPRuntime = 0; // 1 when the browser's object factory made the record
    uint8_t cocoaEvents = 0;     // the browser granted the Cocoa event model: events arrive as NPCocoaEvent
    void* peer = nullptr;        // a plain record's scriptable peer, holding the instance's reference; or null
};
