// The plug-in's window, as the shell describes it to the player, the renderer and the shims: the instance's copy of
// the browser's window record (the page's element), with the event model in place of the record's window type, and
// the rectangle of the element that the player's frame fills. The instance keeps one at one address for its life;
// everyone else reads it through a pointer to it.
#pragma once

#include "MathTypes.h"

#include <cstdint>

struct PluginWindow {
    void* window = nullptr; // the root layer in the layer model, the browser's port record in the legacy model
    int32_t x = 0;          // the element's place in the browser's window
    int32_t y = 0;
    uint32_t width = 0; // the element, pixels
    uint32_t height = 0;
    tagRECT clipRect{0, 0, 0, 0}; // legacy model: the visible part of the element in the port
    // 1 from creation (Carbon events and the port, which have no drawing or event path here); 0 once the Core
    // Animation layer has been handed to the browser, and events are Cocoa ones.
    int32_t legacyModel = 1;
    // What the frame fills, in element pixels from the top-left corner; the shell lays it out (the control strip
    // takes the band below it).
    tagRECT drawing{0, 0, 0, 0};
};
